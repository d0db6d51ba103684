#pragma once

#include "core/base_interactive_obj.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/position_tween.hpp"

#include <string>

class UIInteractiveObject;

// Opens the close-up manager's view that its name names: "Safe", "Mirror", "PC", "Board" or
// "ElectBoard". Any other name does nothing.
class HiddenInterectiveObject : public BaseInteractiveObj {
public:
    std::string objectName;
    void Show() override;
};

// Plays its sounds and opens a close-up view somewhere else.
class InteractiveHiddenObject : public BaseInteractiveObj {
public:
    engine::Ref<UIInteractiveObject> uiObject;
    void Show() override;
};

// A thing to pick up: collects the CollectibleItem on the same object, then gives control back.
class InteractiveInventoryItem : public BaseInteractiveObj {
public:
    void Show() override;
};

// A panel that slides out when its content-bound control calls hide(), giving control back half
// a second later.
class InteractiveObject : public engine::Behaviour {
public:
    void onCreate() override;
    void hide();
    engine::Sequence WaitAndSetActive();

private:
    engine::Ref<engine::PositionTween> tweenPosition;
};

// Only marks scene objects.
class SafeInteractiveObject : public engine::Behaviour {};
