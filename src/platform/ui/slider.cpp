/*
 * Keeps a number within a range, lets the pointer set it and shows it by moving the anchors of the
 * fill and the handle. Pointer events become a fraction of the slider's on-screen rectangle, which
 * becomes a value and passes through setValue. There it is constrained, compared with the current
 * one, stored and shown, and only then announced, so callbacks already see the new value and
 * visuals.
 */
#include "platform/ui/slider.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/rect_layout.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const EnumRegistration<SliderDirection> directions("SliderDirection",
                                                   {{"LeftToRight", SliderDirection::LeftToRight},
                                                    {"RightToLeft", SliderDirection::RightToLeft},
                                                    {"BottomToTop", SliderDirection::BottomToTop},
                                                    {"TopToBottom", SliderDirection::TopToBottom}});

const ComponentRegistration<Slider> registration("Slider", [](auto& f) { Slider::describe(f); });

bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
} // namespace

void Slider::describe(Fields<Slider>& f) {
    f.add("minValue", &Slider::minValue)
        .add("maxValue", &Slider::maxValue)
        .add("wholeNumbers", &Slider::wholeNumbers)
        .add("direction", &Slider::direction)
        .add("interactable", &Slider::interactable)
        .add("fillRect", &Slider::fillRect)
        .add("handleRect", &Slider::handleRect)
        .add("value", &Slider::value_)
        .add("onValueChanged", &Slider::onValueChangedBindings);
}

void Slider::onCreate() {
    // Content fills value_ directly through its field, so it has to be brought into range before
    // it is first shown.
    value_ = constrain(value_);
    showValue();
}

float Slider::constrain(float value) const {
    // The ends may be given in either order, while clamp requires the lower one first.
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    if (std::isnan(value)) {
        return low;
    }
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::setValue(float value) {
    float next = constrain(value);
    // Comparing after constraining keeps a drag beyond an end, or between two whole numbers, from
    // notifying again.
    if (next == value_) {
        return;
    }
    setValueWithoutNotify(next);
    std::string where = object().name() + ".Slider.onValueChanged";
    // The loop runs over a copy, so an operation that edits the bindings cannot invalidate it.
    // Every callback gets the same `next`, even if an earlier one sets the slider again.
    for (const OperationCall& binding : std::vector<OperationCall>(onValueChangedBindings)) {
        invokeOperation(binding, where, next);
    }
    onValueChanged.notify(where, next);
}

void Slider::setValueWithoutNotify(float value) {
    value_ = constrain(value);
    showValue();
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // The range is negative when the ends are swapped and the fraction still comes out right: from
    // 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. An empty range counts as 0 to avoid
    // dividing by zero.
    return range != 0 ? std::clamp((value_ - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

bool Slider::acceptsPointer() const {
    return interactable && isActiveAndEnabled();
}

void Slider::pointerDown(const PointerEvent& event) {
    followPointer(event);
}

void Slider::pointerDrag(const PointerEvent& event) {
    followPointer(event);
}

void Slider::followPointer(const PointerEvent& event) {
    // Checked on each event, so a slider made non-interactable in mid-drag stops following the
    // finger.
    if (!acceptsPointer()) {
        return;
    }
    std::optional<ScreenPlacement> placement =
        screenPlacementOf(object(), event.screenWidth, event.screenHeight);
    if (!placement) {
        return;
    }
    const ScreenRect& rect = placement->rect;
    float along =
        vertical(direction) ? event.position.y - rect.min.y : event.position.x - rect.min.x;
    float length = vertical(direction) ? rect.size.y : rect.size.x;
    // A local scale of zero gives a rectangle without length, which has no fraction to compute.
    if (length <= 0) {
        return;
    }
    float fraction = std::clamp(along / length, 0.0f, 1.0f);
    // With the rectangle starting at x 100 and 200 wide, a finger at 150 gives 0.25, or 0.75 for
    // RightToLeft.
    setNormalizedValue(reversed(direction) ? 1 - fraction : fraction);
}

void Slider::showValue() {
    float n = normalizedValue();
    bool up = vertical(direction);
    // The fill spans from the slider's start to the value; the handle sits at the value.
    float start = reversed(direction) ? 1 - n : 0;
    // At n = 0.25, LeftToRight fills 0 to 0.25 with the handle at 0.25; RightToLeft fills 0.75 to
    // 1 with the handle at 0.75.
    float end = reversed(direction) ? 1 : n;
    float at = reversed(direction) ? 1 - n : n;
    if (RectLayout* fill = fillRect.getIfAlive()) {
        // Only the anchors are written, stretching fully across the other axis; sizeDelta and
        // pivot stay as content set them.
        fill->anchorMin = up ? Vec2{0, start} : Vec2{start, 0};
        fill->anchorMax = up ? Vec2{1, end} : Vec2{end, 1};
    }
    if (RectLayout* handle = handleRect.getIfAlive()) {
        handle->anchorMin = up ? Vec2{0, at} : Vec2{at, 0};
        handle->anchorMax = up ? Vec2{1, at} : Vec2{at, 1};
    }
}

} // namespace engine
