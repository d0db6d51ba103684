/*
 * A clickable component that keeps pressed and hovered flags from pointer events and turns them
 * into a look for its image. The events only set the flags; lateTick() applies the sprite and tint
 * once per late tick, and onDisable() resets both. Clicks run the bound operations first and then
 * notify onClick.
 */
#include "platform/ui/button.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"

namespace engine {

namespace {
const ComponentRegistration<Button> registration("Button", [](auto& f) {
    f.add("targetImage", &Button::targetImage)
        .add("highlightedSprite", &Button::highlightedSprite)
        .add("pressedSprite", &Button::pressedSprite)
        .add("disabledSprite", &Button::disabledSprite)
        .add("pressedColor", &Button::pressedColor)
        .add("interactable", &Button::interactable)
        .add("onClick", &Button::onClickBindings);
});
} // namespace

void Button::onCreate() {
    // An image that was already set wins over the one on the button's own object.
    if (!targetImage) {
        targetImage = object().getComponent<Image>();
    }
}

void Button::click() {
    if (!acceptsPointer()) {
        return;
    }
    std::string where = object().name() + ".Button.onClick";
    // Iterates over a copy, so an operation that changes the bindings does not disturb the loop.
    for (const OperationCall& binding : std::vector<OperationCall>(onClickBindings)) {
        invokeOperation(binding, where);
    }
    onClick.notify(where);
}

// The order of the checks sets the priority: not interactable beats pressed, and pressed beats
// hovered.
Button::State Button::state() const {
    if (!interactable) {
        return State::Disabled;
    }
    if (pressed_) {
        return State::Pressed;
    }
    return hovered_ ? State::Highlighted : State::Normal;
}

SpriteRef Button::stateSprite() const {
    switch (state()) {
    case State::Normal:
        return nullptr;
    case State::Highlighted:
        return highlightedSprite;
    case State::Pressed:
        return pressedSprite;
    case State::Disabled:
        return disabledSprite;
    }
    return nullptr;
}

bool Button::acceptsPointer() const {
    return interactable && isActiveAndEnabled();
}

void Button::pointerDown(const PointerEvent&) {
    pressed_ = true;
}

void Button::pointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::pointerClick(const PointerEvent&) {
    click();
}

void Button::pointerEnter() {
    hovered_ = true;
}

void Button::pointerExit() {
    hovered_ = false;
}

void Button::onDisable() {
    // Cleared before showPressedColor() runs below, which then sees an unpressed button and puts
    // the saved colour back.
    pressed_ = false;
    hovered_ = false;
    if (Image* image = targetImage.getIfAlive()) {
        image->setStateSprite(nullptr);
        showPressedColor(*image);
    }
}

void Button::lateTick() {
    if (Image* image = targetImage.getIfAlive()) {
        image->setStateSprite(stateSprite());
        showPressedColor(*image);
    }
}

// normalColor_ is both the saved colour and the sign that the tint is on. The colour is therefore
// saved only on the first call of a press; saving it again would store the tint as the normal
// colour. A pressedColor with alpha 0 means no tint.
void Button::showPressedColor(Image& image) {
    const bool shown = pressed_ && interactable && pressedColor.a > 0;
    if (shown && !normalColor_) {
        normalColor_ = image.color;
        image.color = pressedColor;
    } else if (!shown && normalColor_) {
        image.color = *normalColor_;
        normalColor_.reset();
    }
}

} // namespace engine
