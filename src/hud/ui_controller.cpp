/*
 * Drives the HUD from three sides: messages bring dialog lines and the control flag, named
 * operations open and close the panels, and tick handles keys and keeps dependent state in step.
 * Whether a panel is open is read from one place each: the window's animator, isShowingPhone, and
 * the settings object's own active state. Most operations end in closeInventoryWindow, so that the
 * phone, the settings and the inventory window do not stay open together. Code that opens or
 * closes the window or the phone should change that state first and call syncPanelPointers after
 * it.
 */
#include "hud/ui_controller.hpp"

#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "hud/inventory_popup.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/operations.hpp"
#include "puzzles/electr_board.hpp"
#include "puzzles/safe_manager.hpp"

namespace {
// The keys that quit on Android. The platform layer names the back button "Back"; "Escape" is
// what some devices and keyboards send for it.
constexpr const char* kQuitKeys[] = {"Home", "Escape", "Back", "Menu"};

// For the operations that cannot work without a close-up manager: a scene lacking one gives an
// error that names the cause. closeTopmost asks Managers::Safe itself, since there a missing
// manager only means that nothing is open.
SafeManager& closeUps() {
    engine::Ref<SafeManager> safe = Managers::Safe();
    if (safe == nullptr) {
        throw engine::MissingObjectError("UIController: the scene has no SafeManager");
    }
    return *safe;
}
} // namespace

void UIController::onCreate() {
    Messenger<std::string>::AddListener(GameEvent::DIALOG_UPDATE, this,
                                        &UIController::OnDialogUpdate);
    Messenger<>::AddListener(GameEvent::DIALOG_DISABLE, this, &UIController::OnDialogDisable);
    Messenger<bool>::AddListener(GameEvent::CONTROL_ENABLE, this, &UIController::OnControlEnable);
    // The hide sequence is made when a line comes; until then there is nothing to stop.
}

// Takes back each listener added in onCreate with the same event and method. The messenger was
// given this object, so a registration left behind could call a controller that is gone.
void UIController::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::DIALOG_UPDATE, this,
                                           &UIController::OnDialogUpdate);
    Messenger<>::RemoveListener(GameEvent::DIALOG_DISABLE, this, &UIController::OnDialogDisable);
    Messenger<bool>::RemoveListener(GameEvent::CONTROL_ENABLE, this,
                                    &UIController::OnControlEnable);
}

void UIController::onFirstFrame() {
    popupAnimator = popup ? popup->object().getComponent<engine::Animator>() : nullptr;
    phoneAnimation = phone ? phone->getComponent<engine::Animator>() : nullptr;
    // The glows are gathered once and kept, so that EnableDoorLight later switches on the very
    // objects that were switched off here.
    doorLights.clear();
    for (engine::SceneObject* glow : runtime().world().findAllWithTag("DoorLight")) {
        doorLights.emplace_back(glow);
    }
    DisableDoorLight(doorLights);
    startSequence("EnableDoorLight", EnableDoorLight());
}

void UIController::tick() {
    syncPanelPointers();
    // Equal values mean the two disagree with the rule that one hides the other. With the settings
    // open and the buttons active, both are true and the buttons go off; with both false they come
    // back. Otherwise nothing is touched.
    if (cornerButtons && cornerButtons->activeSelf() == settingsOpen()) {
        cornerButtons->setActive(!settingsOpen());
    }
    const engine::InputState& input = runtime().input();
    // Away from Android, Escape closes one thing per press, so it reacts to the key going down;
    // the loop below, which quits, is for Android alone.
    if (runtime().app().platformName != "Android") {
        if (input.keyDown("Escape")) {
            closeTopmost();
        }
        return;
    }
    for (const char* key : kQuitKeys) {
        if (input.keyHeld(key)) {
            runtime().app().quit();
            return;
        }
    }
}

void UIController::OnDialogUpdate(std::string dialog) {
    // The former line's timer must stop first, or it would hide the new line early. With lines at
    // 0 s and 4 s, the first timer would end at 6 s and cut the second line to two seconds;
    // restarted, it hides that line at 10 s.
    stopSequence(hideDialog);
    dialogText->object().setActive(true);
    dialogText->text = std::move(dialog);
    hideDialog = startSequence("HideDialog", HideDialog(6));
}

// A timer still pending is left to run: it merely hides the line again, and OnDialogUpdate stops
// it before showing another.
void UIController::OnDialogDisable() {
    dialogText->object().setActive(false);
}

// The flag starts false, so ShowInventoryPopup does nothing until a message turns control on. The
// phone and the settings do not ask for it.
void UIController::OnControlEnable(bool active) {
    isControlEnable = active;
}

engine::Sequence UIController::HideDialog(float delay) {
    co_await engine::waitSeconds(delay);
    dialogText->object().setActive(false);
}

engine::Sequence UIController::EnableDoorLight() {
    co_await engine::waitSeconds(2);
    for (auto& glow : doorLights) {
        setActive(glow, true);
    }
}

// For objects that a scene may leave unset: an empty reference is skipped, so callers need no
// check of their own.
void UIController::setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

void UIController::setImageEnabled(const engine::Ref<engine::SceneObject>& object, bool enabled) {
    if (object) {
        if (auto* image = object->getComponent<engine::Image>()) {
            image->setEnabled(enabled);
        }
    }
}

void UIController::ShowInventoryPopup() {
    if (!isControlEnable) {
        return;
    }
    // The colliders are swapped before the pointers are synced, because inventoryOpen falls back
    // on SquaresCollider when the window has no animator.
    HideInventoryCollider();
    popup->Refresh();
    setActive(hidePopupButton, true);
    if (popupAnimator) {
        popupAnimator->setBool("isOpen", true);
    }
    // Runs after the animator's flag is set; earlier, it would still read the window as closed and
    // leave its widgets deaf to the pointer until the next tick.
    syncPanelPointers();
}

// The two colliders change places: SquaresCollider is on while the window is open and
// InventoryCollider while it is closed. HideSquaresCollider is the reverse.
void UIController::HideInventoryCollider() {
    setActive(SquaresCollider, true);
    setActive(InventoryCollider, false);
}

void UIController::HideSquaresCollider() {
    setActive(SquaresCollider, false);
    setActive(InventoryCollider, true);
}

// Does no harm when the window is already closed, so the phone and settings operations call it
// without asking. Its sync covers the phone as well, provided isShowingPhone was set before the
// call.
void UIController::closeInventoryWindow() {
    if (popupAnimator) {
        popupAnimator->setBool("isOpen", false);
    }
    setActive(hidePopupButton, false);
    HideSquaresCollider();
    syncPanelPointers();
}

void UIController::closeTopmost() {
    // One press closes one layer: while a panel is open, the close-up beneath it stays as it is.
    if (inventoryOpen() || isShowingPhone || settingsOpen()) {
        HideUIElements();
        return;
    }
    // The open board hides the close-up's exit: it closes as its own Back closes it.
    for (ShowElectrBoard* board : runtime().world().findComponents<ShowElectrBoard>()) {
        if (board->isOpen()) {
            board->hide();
            HideObject();
            return;
        }
    }
    engine::Ref<SafeManager> safe = Managers::Safe();
    // While the close-up does not show its exit, the key does nothing, just as the player has no
    // exit to press.
    if (safe && safe->isOpen() && safe->exitShown()) {
        HideObject();
    }
}

// Serves both to open and to close the phone. The flag flips first, so that the animator and the
// pointer sync inside closeInventoryWindow get the new state.
void UIController::ShowPhone() {
    isShowingPhone = !isShowingPhone;
    if (PhoneCollider) {
        // Flipped from its own state, not set from isShowingPhone, so the two match only if they
        // agreed before; HideUIElements brings both back to closed.
        PhoneCollider->setActive(!PhoneCollider->activeSelf());
    }
    if (phoneAnimation) {
        phoneAnimation->setBool("isOpen", isShowingPhone);
    }
    setImageEnabled(inventoryIcon, true);
    // The window closes, and with it the dimming behind it, which would otherwise take every tap
    // on the phone for a tap beside the window.
    closeInventoryWindow();
    setActive(settings, false);
    setActive(SettingCollider, false);
}

void UIController::HideUIElements() {
    isShowingPhone = false;
    setImageEnabled(inventoryIcon, true);
    if (phoneAnimation) {
        phoneAnimation->setBool("isOpen", false);
    }
    closeInventoryWindow();
    setActive(settings, false);
    setActive(PhoneCollider, false);
    setActive(SettingCollider, false);
    syncPanelPointers();
}

void UIController::ShowSettings() {
    if (SettingCollider) {
        SettingCollider->setActive(!SettingCollider->activeSelf());
    }
    if (settings) {
        settings->setActive(!settings->activeSelf());
    }
    // One panel at a time: the settings panel lies over where the window and the phone show, and
    // the dimming would take its sliders' touches for taps beside the window.
    if (settingsOpen()) {
        closeInventoryWindow();
        if (isShowingPhone) {
            // This comes after the sync in closeInventoryWindow, so the phone's widgets let the
            // pointer through from the next tick's sync.
            isShowingPhone = false;
            setActive(PhoneCollider, false);
            if (phoneAnimation) {
                phoneAnimation->setBool("isOpen", false);
            }
        }
    }
}

void UIController::HideObject() {
    closeUps().Hide();
}

void UIController::ShowSafe() {
    closeUps().CutPicture();
}

void UIController::DisableDoorLight(const std::vector<engine::Ref<engine::SceneObject>>& lights) {
    for (const auto& glow : lights) {
        setActive(glow, false);
    }
}

// Safe to repeat, as takePointer ignores a state it has already applied. Running it in tick also
// makes panels that start closed let the pointer through, and catches changes to the public
// isShowingPhone made elsewhere.
void UIController::syncPanelPointers() {
    windowPointer_.takePointer(popup ? &popup->object() : nullptr, inventoryOpen());
    phonePointer_.takePointer(phone.getIfAlive(), isShowingPhone);
}

bool UIController::inventoryOpen() const {
    // The window's animator says whether it is open: the phone closes the window through it
    // while the dimming button stays up.
    if (popupAnimator) {
        return popupAnimator->getBool("isOpen");
    }
    return SquaresCollider && SquaresCollider->activeSelf();
}

// A line whose text is set but whose object or a parent is inactive is not on screen, so it gives
// an empty string.
std::string UIController::visibleLine() const {
    if (!dialogText || !dialogText->object().activeInHierarchy()) {
        return {};
    }
    return dialogText->text;
}

namespace {
// popupAnimator, phoneAnimation and doorLights are not content fields, because onFirstFrame looks
// them up.
const engine::ComponentRegistration<UIController> registration("UIController", [](auto& f) {
    f.add("popup", &UIController::popup)
        .add("inventoryIcon", &UIController::inventoryIcon)
        .add("cornerButtons", &UIController::cornerButtons)
        .add("hidePopupButton", &UIController::hidePopupButton)
        .add("phone", &UIController::phone)
        .add("dialogText", &UIController::dialogText)
        .add("hiddenObject", &UIController::hiddenObject)
        .add("numbers", &UIController::numbers)
        .add("settings", &UIController::settings)
        .add("gameCamera", &UIController::gameCamera)
        .add("isShowing", &UIController::isShowing)
        .add("InventoryCollider", &UIController::InventoryCollider)
        .add("SquaresCollider", &UIController::SquaresCollider)
        .add("PhoneCollider", &UIController::PhoneCollider)
        .add("SettingCollider", &UIController::SettingCollider);
});
const engine::OperationRegistration<UIController> operations([](auto& ops) {
    ops.add("ShowInventoryPopup", &UIController::ShowInventoryPopup)
        .add("HideInventoryCollider", &UIController::HideInventoryCollider)
        .add("HideSquaresCollider", &UIController::HideSquaresCollider)
        .add("ShowPhone", &UIController::ShowPhone)
        .add("HideUIElements", &UIController::HideUIElements)
        .add("ShowSettings", &UIController::ShowSettings)
        .add("HideObject", &UIController::HideObject)
        .add("ShowSafe", &UIController::ShowSafe);
});
} // namespace
