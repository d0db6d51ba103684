#pragma once

#include "platform/content/field.hpp"
#include "platform/content/resources.hpp"
#include "platform/ui/widget.hpp"

namespace engine {

// Content names it "imageType", since "type" names the component.
enum class ImageType {
    Simple, // the whole sprite stretched over the rectangle
    Filled, // only the fillAmount part of it, along fillMethod (a loading bar)
};
enum class FillMethod {
    Horizontal, // fills from the left edge
    Vertical,   // fills from the bottom edge
};

// A sprite tinted by the widget colour, stretched over the widget's rectangle. No sprite draws a
// plain rectangle of the colour.
class Image : public Widget {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    // Kept within 0..1: setting a value outside stores the nearest bound.
    float fillAmount() const;
    void setFillAmount(float amount);

    // Sizes the rectangle to the sprite's pixels (as canvas units): the RectLayout's sizeDelta.
    // Without a sprite or a RectLayout nothing changes (the latter is logged as a warning).
    void setNativeSize();

    // The sprite a button's state puts in place of `sprite` (pressed, highlighted, disabled);
    // none shows `sprite`. Renderers draw displayedSprite().
    void setStateSprite(SpriteRef stateSprite) { stateSprite_ = std::move(stateSprite); }
    const SpriteRef& stateSprite() const { return stateSprite_; }
    const SpriteRef& displayedSprite() const { return stateSprite_ ? stateSprite_ : sprite; }

    static void describe(Fields<Image>& f);

private:
    float fillAmount_ = 1;
    SpriteRef stateSprite_;
};

} // namespace engine
