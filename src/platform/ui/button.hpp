#pragma once

#include "platform/content/field.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/notifier.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <optional>
#include <vector>

namespace engine {

class Image;

// A pressable widget: pressing and releasing over it clicks it. Its image shows the sprite of
// its state; the normal state shows the image's own sprite, and a state without a sprite of its
// own does too.
class Button : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // The image whose sprite follows the state; defaults to the Image on the same object.
    Ref<Image> targetImage;
    SpriteRef highlightedSprite;
    SpriteRef pressedSprite;
    SpriteRef disabledSprite;
    // The image's colour while pressed, for a button drawn without state sprites; fully
    // transparent (the default) keeps the image's own colour.
    Color pressedColor{0, 0, 0, 0};
    bool interactable = true;

    // Content's bindings (field "onClick"), run first on a click, then the code's listeners.
    std::vector<OperationCall> onClickBindings;
    Notifier<> onClick;

    // Clicks it as a player would (when it accepts the pointer): the bindings, then the listeners.
    void click();

    State state() const;
    // The sprite of the current state, or none for the image's own.
    SpriteRef stateSprite() const;

    bool acceptsPointer() const override;
    void pointerDown(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event) override;
    void pointerClick(const PointerEvent& event) override;
    void pointerEnter() override;
    void pointerExit() override;

    void onCreate() override;
    void onDisable() override;
    // Puts the state's sprite on the image, after the frame's ticks have changed the state.
    void lateTick() override;

private:
    void showPressedColor(Image& image);

    bool pressed_ = false;
    bool hovered_ = false;
    // The image's own colour, kept while the pressed colour stands in for it.
    std::optional<Color> normalColor_;
};

} // namespace engine
