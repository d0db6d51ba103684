/*
 * Gives tappable objects their different answers to Show: opening a close-up by name, forwarding
 * to another view, or picking up an item. The sliding panel is separate, driven by hide(), which
 * content reaches through the operation registered below. The pick-up and the panel both broadcast
 * CONTROL_ENABLE themselves when they finish; the two close-up openers leave control as it is.
 */
#include "world/interactive_objects.hpp"

#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/collectible_item.hpp"
#include "world/ui_interactive_object.hpp"

#include <stdexcept>

void HiddenInterectiveObject::Show() {
    engine::Ref<SafeManager> closeUps = Managers::Safe();
    // Names are compared exactly, case included, so "safe" opens nothing.
    if (objectName == "Safe") {
        closeUps->Show();
    } else if (objectName == "Mirror") {
        closeUps->ShowMirror();
    } else if (objectName == "PC") {
        closeUps->ShowPC();
    } else if (objectName == "Board") {
        closeUps->ShowBoard();
    } else if (objectName == "ElectBoard") {
        closeUps->ShowElectBoard();
    }
}

void InteractiveHiddenObject::Show() {
    PlayAllAudioSources();
    uiObject->Show();
}

void InteractiveInventoryItem::Show() {
    // Control comes back even when the pick-up fails half way, so a tap never leaves it off.
    try {
        CollectibleItem* item = object().getComponent<CollectibleItem>();
        if (item == nullptr) {
            // Thrown inside the try on purpose of order: it passes through the catch below, so
            // control returns before the error reaches the caller.
            throw std::runtime_error("InteractiveInventoryItem on '" + object().name() +
                                     "' needs a CollectibleItem on the same object");
        }
        item->Collect();
    } catch (...) {
        Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
        // The error is passed on after control is back, so a failed pick-up is not hidden.
        throw;
    }
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
}

void InteractiveObject::onCreate() {
    // Looked up once here; hide() depends on a PositionTween being on the same object.
    tweenPosition = object().getComponent<engine::PositionTween>();
}

void InteractiveObject::hide() {
    tweenPosition->playReverse();
    startSequence("WaitAndSetActive", WaitAndSetActive());
}

engine::Sequence InteractiveObject::WaitAndSetActive() {
    // The wait is fixed and not tied to the tween's own length, so a slower slide would still be
    // moving when control returns.
    co_await engine::waitSeconds(0.5);
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
}

namespace {
const engine::ComponentRegistration<HiddenInterectiveObject>
    hidden("HiddenInterectiveObject", [](auto& f) {
        describeBaseInteractiveObj(f);
        f.add("objectName", &HiddenInterectiveObject::objectName)
            .showing(&SafeManager::spritesOfCloseUp);
    });
const engine::ComponentRegistration<InteractiveHiddenObject>
    forwarding("InteractiveHiddenObject", [](auto& f) {
        describeBaseInteractiveObj(f);
        f.add("uiObject", &InteractiveHiddenObject::uiObject)
            .showing(&UIInteractiveObject::spritesOfPanel);
    });
const engine::ComponentRegistration<InteractiveInventoryItem> item("InteractiveInventoryItem");
// A pick-up shown on an interface panel (inside a close-up) is taken by a control bound to it.
const engine::OperationRegistration<InteractiveInventoryItem> itemOperations([](auto& ops) {
    ops.add("Show", &InteractiveInventoryItem::Show);
});
const engine::ComponentRegistration<InteractiveObject> panel("InteractiveObject");
// Content binds to the string "hide", so renaming it breaks the controls that use it.
const engine::OperationRegistration<InteractiveObject> panelOperations([](auto& ops) {
    ops.add("hide", &InteractiveObject::hide);
});
const engine::ComponentRegistration<SafeInteractiveObject> marker("SafeInteractiveObject");
} // namespace
