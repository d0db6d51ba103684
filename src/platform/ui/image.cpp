/*
 * Registers the image for content, keeps its fill amount in range and can size its rectangle to
 * its sprite. The fill amount is bounded both when code sets it and when it is read, because
 * loading bypasses the setter.
 */
#include "platform/ui/image.hpp"

#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"

#include <cmath>

namespace engine {

namespace {
const EnumRegistration<ImageType> types("ImageType", {{"Simple", ImageType::Simple},
                                                      {"Filled", ImageType::Filled}});
const EnumRegistration<FillMethod> methods("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                          {"Vertical", FillMethod::Vertical}});

// The fields are listed in a static member because a lambda out here could not name the private
// fillAmount_.
const ComponentRegistration<Image> registration("Image", [](auto& f) { Image::describe(f); });

// 1.4 becomes 1 and -0.2 becomes 0. NaN needs its own test: it compares false with both bounds, so
// std::clamp would return it unchanged.
float withinZeroToOne(float amount) {
    return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}
} // namespace

void Image::describe(Fields<Image>& f) {
    describeWidget(f);
    f.add("sprite", &Image::sprite)
        .add("imageType", &Image::type)
        .add("fillMethod", &Image::fillMethod)
        .add("fillAmount", &Image::fillAmount_);
}

float Image::fillAmount() const {
    // Content writes the stored value directly, so it is kept in range where it is read too.
    return withinZeroToOne(fillAmount_);
}

void Image::setFillAmount(float amount) {
    fillAmount_ = withinZeroToOne(amount);
}

void Image::setNativeSize() {
    if (!sprite) {
        return;
    }
    RectLayout* layout = object().getComponent<RectLayout>();
    if (!layout) {
        Log::warning("Image on '" + object().name() +
                     "' has no RectLayout to take its sprite's native size");
        return;
    }
    layout->sizeDelta = sprite->nativeSize();
}

} // namespace engine
