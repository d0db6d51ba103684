#pragma once

#include "core/base_interactive_obj.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/pointer_handler.hpp"

#include <vector>

namespace engine {
class PositionTween;
} // namespace engine

// The phone the player carries: a click on it slides its panel in or out. Ignored while the
// player has no control or the doors' slow-snow button is active. The click reaches it as a
// pointer handler of its own widget, so content binds no control to OnClick on the same object.
class InteractiveMobile : public BaseInteractiveObj, public engine::PointerHandler {
public:
    // The phone panel, which carries the position tween between its hidden and shown places.
    engine::Ref<engine::SceneObject> mobilePhone;
    bool isShowed = false;

    void Show() override;
    void Hide();
    void OnClick();

    bool acceptsPointer() const override { return isActiveAndEnabled(); }
    void pointerClick(const engine::PointerEvent&) override { OnClick(); }
    // Keeps the look and tap off for two frames after a click.
    engine::Sequence WaitAndSetActive();

private:
    engine::PositionTween& panelTween() const;
};

// The phone's screen picture, chosen by the phone progress index (0 dead, 1 locked with the
// keypad, 2 unlocked), which it restores from the save file and follows on "UPDATE_PHONE".
class PhoneImages : public engine::Behaviour {
public:
    std::vector<engine::SpriteRef> sprites;
    // The keypad keys, shown from index 1.
    std::vector<engine::Ref<engine::SceneObject>> numbers;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void OnUpdate(int index);

private:
    void showIndex(int index);
};
