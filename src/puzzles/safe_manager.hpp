#pragma once

#include "core/game_manager.hpp"
#include "core/safe_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/sequence/sequence.hpp"
#include "puzzles/puzzle_settings.hpp"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectLayout;
class Text;
} // namespace engine

// Runs the full-screen close-up panel: the safe behind the painting, the mirror, the computer,
// the cork board and the electrical board. Owns the safe's story state and saves every change.
class SafeManager : public engine::Behaviour, public IGameManager {
public:
    // Where the panel stands while a close-up is open, and after it has been put away.
    static constexpr engine::Vec3 kPanelShown{0, 0, 0};
    static constexpr engine::Vec3 kPanelHidden{-2500, 0, 0};
    // How long after closing before the room's objects and doors take taps again.
    static constexpr float kTapBlockAfterHide = 0.5f;

    engine::Ref<engine::SceneObject> safeNumbers;
    engine::Ref<engine::SceneObject> safeKey;
    engine::Ref<engine::SceneObject> flashlight;
    // The knife's cut control: offered on the painting's close-up only.
    engine::Ref<engine::SceneObject> cutControl;
    // The digit texts of the four dials, first to fourth.
    engine::Ref<engine::Text> first;
    engine::Ref<engine::Text> second;
    engine::Ref<engine::Text> third;
    engine::Ref<engine::Text> fourth;
    SafeState currentState = SafeState::PICTURE;
    // The close-up panel, its picture and its layout, found by Startup.
    engine::Ref<engine::SceneObject> safe;
    engine::Ref<engine::Image> safeImage;
    engine::Ref<engine::RectLayout> safePosition;
    std::vector<std::string> dialogs;
    std::vector<engine::SpriteRef> safeImages;
    std::vector<engine::SpriteRef> mirorPC;
    std::vector<engine::SpriteRef> boardImages;
    // CLOSE_SAFE_LIGHT once the light came on while the painting was still intact.
    SafeState tempState = SafeState::PICTURE;
    engine::Ref<engine::SceneObject> exitLeft;
    // What the four dials must read for the safe to open.
    SafeCombination combination;

    // The sprites ("atlas:sprite") the close-up of this name ("Safe", "Mirror", "PC", "Board",
    // "ElectBoard") draws, for the lists of what a room shows; none for any other name.
    static std::vector<std::string> spritesOfCloseUp(const std::string& closeUp);

    void Startup() override;
    // The safe's state as the save file has it (not currentState).
    SafeState getCurrentState() const;

    // The panel is on screen (at its origin) while one of its views is open and far off to the
    // left once closed; the electrical board opens without the exit control.
    bool isOpen() const;
    // The exit control is shown: the open view is one the player closes with it.
    bool exitShown() const;

    void Show();
    void ShowMirror();
    void ShowPC();
    void ShowBoard();
    void ShowElectBoard();
    void Hide();
    void CutPicture();
    void enableSafe();
    void OpenSafe();

    // Colliders and images of the objects tagged "InteractiveObject".
    void setActiveInteractiveObjects(bool active);
    // The first sprite of that exact name in each atlas, or none.
    engine::SpriteRef getByName(const std::string& safeImageName) const;
    engine::SpriteRef getByNameMirror(const std::string& safeImageName) const;
    engine::SpriteRef getBoardByName(const std::string& boardName) const;

    engine::Sequence EnableIntrObjects();
    engine::Sequence EnableDoor();

private:
    // What every opening ends with: fade in from black and bring the panel onto the screen; the
    // cut control shows only on the painting (`painting`) while it is still whole.
    void finishOpening(bool painting);
    void setExitImageEnabled(bool enabled);
    void setDoorCollidersEnabled(bool enabled);
    void setPicture(const engine::SpriteRef& sprite);
    void setSafeState(SafeState state);
    void setTempSafeState(SafeState state);
    bool paintingOpen_ = false;
    // Whether the four dials read the combination.
    bool dialsReadCombination() const;
    // The panel object; a scene without one cannot show close-ups.
    engine::SceneObject& panel() const;
    static bool inventoryHolds(const std::string& item);
};
