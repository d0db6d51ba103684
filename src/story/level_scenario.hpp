#pragma once

#include "core/current_level.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class SceneObject;
class Text;
} // namespace engine

class SoundsManager;

// The story script of the game scene: each room announces its level, and the script runs that
// level's entry actions once the room is the current one, then falls idle until the next room
// announces itself. The timed parts of those actions (the entrance, the waking-up in the
// bedroom, the arrival in the hidden room, the ending, lines and camera moves) are sequences of
// this behaviour.
class LevelScenario : public engine::Behaviour {
public:
    // The level whose entry actions are pending; LEVEL_END when none is. It outlives scenes and
    // belongs to the run (core/current_level.hpp).
    static inline PendingLevel currentlevel;

    // The player's camera object: it carries the camera animator and, in itself or a child, the
    // camera.
    engine::Ref<engine::SceneObject> gameCamera;
    // The in-game HUD's controls, hidden and shown by the sequences. The dialog line must not be
    // under it: the hidden room and the ending speak while it is hidden.
    engine::Ref<engine::SceneObject> hud;
    // Hidden while the player wakes up in the bedroom.
    engine::Ref<engine::SceneObject> hiddenObject;
    // The panorama sphere whose picture ChangeTexture swaps.
    engine::Ref<engine::SceneObject> currentSphere;
    // Game time gathered in fixed steps; ChangeTexture reads and resets it.
    float fixedTime = 0;
    // The animator on gameCamera, found on the first frame.
    engine::Ref<engine::Animator> animator;
    // The levels whose entry line has been played in this scene run.
    std::vector<CURRENT_LEVEL> cachedLevel;
    engine::Ref<SoundsManager> soundsManager;
    // The chapter title shown when the first room is entered.
    engine::Ref<engine::SceneObject> chapter;

    // Stores the level a room announces; nothing else. A later call replaces a pending level.
    static void SetCurrentlevel(CURRENT_LEVEL _currentlevel) { PendingLevel::set(_currentlevel); }

    void onFirstFrame() override;
    void fixedTick() override;
    // The level dispatch: runs the pending level's entry actions once its room is current.
    void tick() override;

    // The pending level's entry line and voice, once per scene run.
    void PlayDialog(float delayDialog, std::uint64_t delayVoice);

    // The level sequences.
    engine::Sequence StartEnterAnimation();
    engine::Sequence StartApt2Animation();
    engine::Sequence StartApt7Animation();
    engine::Sequence StartApt8Animation();
    engine::Sequence ShowDialogs(float delay, int dialogNumber);
    engine::Sequence FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i);
    engine::Sequence FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i);
    // The recurring bedroom line, called by the repeating bedroom timer.
    void PlayBedroomSound();

    // Camera movements, in degrees over `duration` seconds.
    engine::Sequence Up(float duration, float _from, float to);
    engine::Sequence UpApt7(float duration, float _from, float to);
    engine::Sequence Left(float duration, float _from, float to);
    engine::Sequence LeftApt7(float duration, float _from, float to);

    // Started by scene content only.
    engine::Sequence HideDialog(float delay);
    void EndLevel();
    engine::Sequence CameraZoom(float fov);
    engine::Sequence HallucinationsSquare(float duration, float hallucinationSpeed, float min,
                                          float max);
    engine::Sequence ChangeTexture(std::string originalTexture, std::string changedTexture);
    engine::Sequence ShowChangedTexture(engine::PictureRef original, engine::PictureRef changed);

    // The room name whose entry the level waits for, or empty for the idle values.
    static std::string roomOf(CURRENT_LEVEL level);

private:
    void runEntryActions(CURRENT_LEVEL level);
    void enterBedroom();
    void enterWardrobe();
    void enterHiddenRoom();
    void enterEnding();
    void animatorOff();
    void broadcastControl(bool enabled);
    void setCameraPose(float pitch, float heading, float roll);
    // The level sound manager, failing with a clear message when there is none.
    SoundsManager& sounds();
    // A reference the scene content must set, failing with the field's name when it is absent.
    engine::SceneObject& required(const engine::Ref<engine::SceneObject>& field,
                                  const char* fieldName) const;
    // Runs one camera movement: each frame, after the wait, the pose of the elapsed time.
    engine::Sequence moveCamera(float duration, std::function<void(float elapsed)> poseAt);
};
