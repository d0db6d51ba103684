#pragma once

#include "core/game_manager.hpp"
#include "core/safe_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/sequence/sequence.hpp"

#include <string>
#include <vector>

// Runs the full-screen close-up panel: the safe behind the painting, the mirror, the computer,
// the cork board and the electrical board. Owns the safe's story state and saves every change.
class SafeManager : public engine::Behaviour, public IGameManager {
public:
    engine::Ref<engine::SceneObject> safeNumbers;
    engine::Ref<engine::SceneObject> safeKey;
    engine::Ref<engine::SceneObject> flashlight;
    SafeState currentState = SafeState::PICTURE;
    SafeState tempState = SafeState::PICTURE;
    std::vector<std::string> dialogs;
    std::vector<engine::SpriteRef> safeImages;
    std::vector<engine::SpriteRef> mirorPC;
    std::vector<engine::SpriteRef> boardImages;
    engine::Ref<engine::SceneObject> safe;
    engine::Ref<engine::SceneObject> exitLeft;

    void Startup() override;
    // The safe's state as the save file has it (not currentState).
    SafeState getCurrentState() const;

    void Show();
    void ShowMirror();
    void ShowPC();
    void ShowBoard();
    void ShowElectBoard();
    void Hide();
    void CutPicture();
    void enableSafe();
    void OpenSafe();
};
