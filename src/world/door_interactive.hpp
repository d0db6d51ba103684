#pragma once

#include "audio/audio_manager.hpp"
#include "core/base_interactive_obj.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/scene_object.hpp"

#include <string>
#include <vector>

// A door between rooms. A tap turns the view towards it; a door whose key is not equipped stays
// shut (with a remark in some rooms); otherwise the camera takes rocking, darkening steps
// towards it and, in one frame, the next room replaces this one.
class DoorInteractive : public BaseInteractiveObj {
public:
    std::string nextPanoramaName;
    float timeForStep = 1;
    int stepCount = 4;
    float maxStepRotation = 10;
    engine::Ref<engine::SceneObject> doorTarget;
    float cameraAngleAfterDoor = 0;
    engine::Vec3 cameraAngleAfterDoor_{};
    AudioManager::eSound characterSpeachType = AudioManager::eSound::BACKGROUND_MAIN_THEME;
    bool characterSpeack = false;
    std::vector<engine::Ref<engine::SceneObject>> disableOnChangePanoram;
    engine::Vec3 distanceToTarget{};
    engine::Ref<engine::SceneObject> player;
    std::string keyName;
    int tryCount = 0;
    bool showDoor = false;

    void Show() override;
    // True only when a key is needed and the equipped item is exactly that key.
    bool isMatchedKey() const;

    engine::Sequence LookAtDoorSlow(float duration);
    engine::Sequence GoToDoor();
    engine::Sequence ChangePanorama(float duration);

private:
    void Locked();
};
