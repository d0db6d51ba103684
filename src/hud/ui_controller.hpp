#pragma once

#include "hud/sliding_panel.hpp"
#include "platform/handle.hpp"
#include "platform/render/animator.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/text.hpp"

#include <string>
#include <vector>

class InventoryPopup;

// The in-game HUD: shows the character's lines for a few seconds, tracks the player's control,
// opens and closes the inventory window, the phone and the settings, keeps the door glows dark
// for the scene's first two seconds, forwards two buttons to the close-up manager, and quits on
// Android's back, home and menu keys.
class UIController : public engine::Behaviour {
public:
    engine::Ref<InventoryPopup> popup;
    engine::Ref<engine::SceneObject> inventoryIcon;
    // The inventory and phone buttons, hidden while the settings panel is open (on a narrow
    // screen the panel covers where they stand).
    engine::Ref<engine::SceneObject> cornerButtons;
    engine::Ref<engine::SceneObject> hidePopupButton;
    engine::Ref<engine::SceneObject> phone;
    engine::Ref<engine::Text> dialogText;
    engine::Ref<engine::SceneObject> hiddenObject;
    engine::Ref<engine::SceneObject> numbers;
    engine::Ref<engine::SceneObject> settings;
    engine::Ref<engine::SceneObject> gameCamera;
    engine::Ref<engine::Animator> popupAnimator;
    engine::Ref<engine::Animator> phoneAnimation;
    std::vector<engine::Ref<engine::SceneObject>> doorLights;
    bool isShowing = false;
    bool isShowingPhone = false;
    bool isControlEnable = false;
    engine::SequenceId hideDialog;
    engine::Ref<engine::SceneObject> InventoryCollider;
    engine::Ref<engine::SceneObject> SquaresCollider;
    engine::Ref<engine::SceneObject> PhoneCollider;
    engine::Ref<engine::SceneObject> SettingCollider;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
    void tick() override;

    void OnDialogUpdate(std::string dialog);
    void OnDialogDisable();
    void OnControlEnable(bool active);

    void ShowInventoryPopup();
    void HideInventoryCollider();
    void HideSquaresCollider();
    void ShowPhone();
    void HideUIElements();
    void ShowSettings();
    void HideObject();
    void ShowSafe();
    void DisableDoorLight(const std::vector<engine::Ref<engine::SceneObject>>& lights);

    engine::Sequence HideDialog(float delay);
    engine::Sequence EnableDoorLight();

    // The line on screen, or empty when none is shown (for the state dump).
    std::string visibleLine() const;
    // Whether the settings panel is open.
    bool settingsOpen() const { return settings && settings->activeSelf(); }
    // Whether the inventory window is open.
    bool inventoryOpen() const;

private:
    // Closes the inventory window and the dimming behind it.
    void closeInventoryWindow();
    // Escape on the desktop: the open panel first, else the open close-up.
    void closeTopmost();
    void setImageEnabled(const engine::Ref<engine::SceneObject>& object, bool enabled);
    static void setActive(const engine::Ref<engine::SceneObject>& object, bool active);
    // The window and the phone take the pointer only while open, not while they slide away.
    void syncPanelPointers();

    SlidingPanel windowPointer_;
    SlidingPanel phonePointer_;
};
