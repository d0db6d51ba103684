// The drag path of the viewer: the turn, the pitch limits, the two look lines and the view locks.

#include "player/player_manager.hpp"

#include "core/content_needs.hpp"
#include "core/managers.hpp"
#include "core/safe_state.hpp"
#include "core/settings_file.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "puzzles/safe_manager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const RequiresDialogLines paintingLine("apt_2", {7}, "looking at the painting");
const RequiresDialogLines apt6Line("apt_6", {0}, "looking around apt_6");
const RequiresClips paintingVoice("LEVEL_2", {9}, "looking at the painting");
const RequiresClips apt6Voice("LEVEL_6", {0}, "looking around apt_6");

// Degrees per second for a finger one screen height from the anchor, at sensitivity 1.
constexpr float kTurnGain = 3000;
// The turn is damped by this factor on top of the frame time.
constexpr float kTurnDamping = 0.1f;

constexpr float kLowestPitch = 50;          // looking down stops here
constexpr float kHighestPitchLanding = 280; // the stairwell: 80 degrees above the horizon
constexpr float kHighestPitch = 320;        // every other room: 40 degrees

bool strictlyWithin(float value, float low, float high) {
    return value > low && value < high;
}

// An angle in [0, 360), as the pitch limits read it.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace

void PlayerManager::dragPath() {
    const engine::InputState& input = runtime().input();
    // The viewer reads the state before the controller updates it, so in the frame after a
    // drag's release the state is still DRAG with no finger left to follow.
    if (input.touches.empty()) {
        return;
    }
    turnView(input.touches.front().position - stateStartTouchPosition,
             static_cast<float>(input.screenHeight));

    // Before the first room is loaded there is no room to limit, trigger or lock by name:
    // the turn and the ordinary limits still apply.
    const std::string room = currentRoomName();
    limitPitch(room);
    if (room == "apt_2") {
        pictureTrigger();
    }
    if (room == "apt_6") {
        doorTrigger();
    }
    if (room == "apt_3_1" || room == "apt_6_1") {
        object().transform().setLocalEuler({0, 0, 0});
    }
}

void PlayerManager::turnView(engine::Vec2 fingerFromAnchor, float screenHeight) {
    const float sign = isInversion ? -1.0f : 1.0f;
    inversion = static_cast<int>(sign);
    // A rate, not a step: a finger held still away from the anchor keeps the view turning.
    const float yawRate =
        std::clamp(sensitivity * sign * -kTurnGain * fingerFromAnchor.x / screenHeight,
                   -maxDeltaRotation, maxDeltaRotation);
    const float pitchRate =
        std::clamp(sensitivity * sign * kTurnGain * fingerFromAnchor.y / screenHeight,
                   -maxDeltaRotation, maxDeltaRotation);
    engine::Transform& view = object().transform();
    engine::Euler angles = view.localEuler();
    angles.pitch += pitchRate * frameTime() * kTurnDamping;
    angles.heading += yawRate * frameTime() * kTurnDamping;
    view.setLocalEuler(angles);
}

void PlayerManager::followDevice() {
    const bool wanted = SettingsFile::current().gyroLook;
    runtime().app().wantsDeviceOrientation = wanted;
    std::optional<engine::Euler> turn =
        gyro_.step(runtime().input().orientation, wanted && isAlive);
    const std::string room = currentRoomName();
    // The two rooms whose view is locked stay locked.
    if (!turn || room == "apt_3_1" || room == "apt_6_1") {
        return;
    }
    engine::Transform& view = object().transform();
    engine::Euler angles = view.localEuler();
    angles.heading = wrapDegrees(angles.heading + turn->heading);
    angles.pitch = wrapDegrees(angles.pitch + turn->pitch);
    view.setLocalEuler(angles);
    limitPitch(room);
}

void PlayerManager::limitPitch(const std::string& room) {
    engine::Transform& view = object().transform();
    engine::Euler angles = view.localEuler();
    if (strictlyWithin(angles.pitch, kLowestPitch, 90)) {
        angles.pitch = kLowestPitch;
        view.setLocalEuler(angles);
    }
    angles = view.localEuler();
    const float highest = room == "apt_0_0" ? kHighestPitchLanding : kHighestPitch;
    if (strictlyWithin(angles.pitch, 250, highest)) {
        angles.pitch = highest;
        view.setLocalEuler(angles);
    }
}

void PlayerManager::pictureTrigger() {
    const float yaw = object().transform().localEuler().heading;
    if (!strictlyWithin(yaw, 300, 320)) {
        lookToPicture = false;
        return;
    }
    if (lookToPicture) {
        return;
    }
    lookToPicture = true;
    if (lookCount % 5 == 0) {
        engine::Ref<SafeManager> safe = Managers::Safe();
        if (safe == nullptr) {
            throw std::runtime_error("the picture line needs the close-up manager "
                                     "(Managers::Safe), and there is none");
        }
        if (safe->getCurrentState() == SafeState::PICTURE) {
            sayLine("apt_2", 7, CURRENT_LEVEL::LEVEL_2, 9);
        }
    }
    ++lookCount;
}

void PlayerManager::doorTrigger() {
    const float yaw = object().transform().localEuler().heading;
    if (!strictlyWithin(yaw, 150, 190)) {
        lookToDoor2 = false;
        return;
    }
    if (!lookToDoor1) {
        lookToDoor1 = true;
        sayLine("apt_6", 0, CURRENT_LEVEL::LEVEL_6, 0);
    }
    lookToDoor2 = true;
}
