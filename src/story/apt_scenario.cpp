/*
 * Plays a scripted scene by polling a state in every frame. The first three waits move on by
 * themselves: the bedroom has to be current, then enough time has to pass, then a room outside the
 * excluded list has to be current. After that the scene rests until SetCurrentState is called,
 * directly or by content through the state's name. MONSTER_DIALOG starts a sequence that parks the
 * machine in NONE and later sets RECTANGLE_VIEW, which swaps the room and parks it again.
 */
#include "story/apt_scenario.hpp"

#include "audio/audio_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/log.hpp"
#include "platform/physics/camera.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"
#include "world/panorama.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {

using eState = AptScenario::eState;

// The enum registration, nameOf and SetCurrentStateByName all read this one table, so a new state
// needs a row here as well as an enumerator. The size has to match the number of rows: a larger
// one would leave rows with a null name, which cannot be turned into a string.
constexpr std::array<std::pair<const char*, eState>, 11> kStates{{
    {"NONE", eState::NONE},
    {"WAIT_APT2_OPEN_IN_FIRST", eState::WAIT_APT2_OPEN_IN_FIRST},
    {"WAIT_FOR_START", eState::WAIT_FOR_START},
    {"START", eState::START},
    {"WAIT_FOR_DOOR_CLICK", eState::WAIT_FOR_DOOR_CLICK},
    {"OPEN_APT1_MIRRORBALL", eState::OPEN_APT1_MIRRORBALL},
    {"MONSTER_DIALOG", eState::MONSTER_DIALOG},
    {"MONSTER_ANIMATION", eState::MONSTER_ANIMATION},
    {"END_MONSTER_DIALOG", eState::END_MONSTER_DIALOG},
    {"RECTANGLE_VIEW", eState::RECTANGLE_VIEW},
    {"SCENARIO_END", eState::SCENARIO_END},
}};

// The table is a compile-time constant, so it is already filled when this static object is built.
const engine::EnumRegistration<eState> states("AptScenario.eState", [] {
    std::vector<std::pair<std::string, eState>> members;
    for (const auto& [name, state] : kStates) {
        members.emplace_back(name, state);
    }
    return members;
}());

const engine::ComponentRegistration<AptScenario> registration("AptScenario", [](auto& f) {
    f.add("timeBeforeStart", &AptScenario::timeBeforeStart)
        .add("scenarioUnstartedLocationNames", &AptScenario::scenarioUnstartedLocationNames)
        .add("mirrirPanoramName", &AptScenario::mirrirPanoramName)
        .add("MirrorBallCameraOffset", &AptScenario::MirrorBallCameraOffset)
        .add("gameCamera", &AptScenario::gameCamera)
        .add("hallucinationsDuration", &AptScenario::hallucinationsDuration)
        .add("hallucinationsSpeed", &AptScenario::hallucinationsSpeed)
        .add("currentState", &AptScenario::currentState)
        .add("lifeTime", &AptScenario::lifeTime)
        .add("knockOnInterval", &AptScenario::knockOnInterval)
        .add("knockOnDeltaTime", &AptScenario::knockOnDeltaTime)
        .add("knockCount", &AptScenario::knockCount)
        .add("maxKnockCount", &AptScenario::maxKnockCount);
});

// Content moves the scene on by the state's name: {"operation": "SetCurrentState", "argument":
// "MONSTER_DIALOG"}.
const engine::OperationRegistration<AptScenario> operations([](auto& ops) {
    ops.add("SetCurrentState", &AptScenario::SetCurrentStateByName);
});

// The scene's sound plays for this many times its clip's length before the bedroom returns.
constexpr float kMonsterHoldFactor = 50;
// The heading this object takes while the scene's sound plays; showRectangleView turns it back to
// 0.
constexpr float kMonsterHeading = -167;
// Serves as the room name tick waits for, as the template to instantiate and as the name of the
// new copy. The three have to stay equal.
constexpr char kBedroom[] = "apt_2";

} // namespace

// A value without a row comes back as its number, 42 as "42", so logging a state does not fail on
// it.
std::string AptScenario::nameOf(eState state) {
    for (const auto& [name, member] : kStates) {
        if (member == state) {
            return name;
        }
    }
    return std::to_string(static_cast<int>(state));
}

// tick reads the state once per frame, so a change made inside tick takes effect in the next
// frame.
void AptScenario::SetCurrentState(eState newState) {
    currentState = newState;
    engine::Log::info(nameOf(newState));
}

// The match is exact, including case. An unknown name throws before the current state is touched.
void AptScenario::SetCurrentStateByName(const std::string& stateName) {
    for (const auto& [name, state] : kStates) {
        if (stateName == name) {
            SetCurrentState(state);
            return;
        }
    }
    throw std::invalid_argument("AptScenario has no state named \"" + stateName + "\"");
}

// Replaces whatever state content gave the field, so the scene starts from the first wait. The
// field is written directly, hence the starting state is not logged.
void AptScenario::onFirstFrame() {
    currentState = eState::WAIT_APT2_OPEN_IN_FIRST;
}

void AptScenario::tick() {
    Panorama* current = Panorama::lastLoadablePanorama().getIfAlive();
    switch (currentState) {
    case eState::WAIT_APT2_OPEN_IN_FIRST:
        if (current != nullptr && current->object().name() == kBedroom) {
            SetCurrentState(eState::WAIT_FOR_START);
        }
        break;
    case eState::WAIT_FOR_START:
        // The comparison is strict: with timeBeforeStart 2 and frames of 0.5 the fourth frame
        // reaches 2.0 and stays, and the fifth, at 2.5, moves on.
        lifeTime += frameTime();
        if (lifeTime > timeBeforeStart) {
            SetCurrentState(eState::START);
        }
        break;
    case eState::START: {
        if (current == nullptr) {
            break;
        }
        const auto& unstarted = scenarioUnstartedLocationNames;
        // An empty list lets the first living room through.
        if (std::find(unstarted.begin(), unstarted.end(), current->object().name()) ==
            unstarted.end()) {
            SetCurrentState(eState::WAIT_FOR_DOOR_CLICK);
        }
        break;
    }
    case eState::MONSTER_DIALOG:
        startMonsterDialog();
        break;
    case eState::RECTANGLE_VIEW:
        showRectangleView();
        break;
    // The remaining states, WAIT_FOR_DOOR_CLICK and NONE among them, do nothing here and last
    // until someone sets another one.
    default:
        break;
    }
}

void AptScenario::startMonsterDialog() {
    object().transform().setLocalEuler({0, kMonsterHeading, 0});
    // Stays 0 without an AudioManager, and the hold is then 50 * 0 = 0 seconds. A clip of 2
    // seconds gives a hold of 100.
    float clipLength = 0;
    if (engine::Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->PlaySound(AudioManager::APT_SCENARIO, 0, false);
        clipLength = audio->GetSoundClipDuration(AudioManager::APT_SCENARIO, 0);
    }
    // Its first step leaves MONSTER_DIALOG at once, so this runs once.
    startSequence("WaitAndSetState",
                  WaitAndSetState(kMonsterHoldFactor * clipLength, eState::RECTANGLE_VIEW));
}

void AptScenario::showRectangleView() {
    // Whatever fails here, the state moves on: the room swap must not be retried every frame.
    try {
        object().transform().setLocalEuler({0, 0, 0});
        engine::SceneObject& bedroom = engine::instantiate(runtime(), kBedroom);
        // Named explicitly because rooms are recognised by their object's name, as in tick's
        // comparison with kBedroom.
        bedroom.setName(kBedroom);
        if (Panorama* current = Panorama::lastLoadablePanorama().getIfAlive()) {
            runtime().world().destroy(current->object());
        }
        // Looked up after the swap, so a missing camera is reported with the new bedroom already
        // in place.
        engine::Camera* camera = gameCamera.getIfAlive();
        if (camera == nullptr) {
            throw std::runtime_error("AptScenario on '" + object().name() +
                                     "': gameCamera is not set or its object is gone");
        }
        camera->object().transform().setPosition({0, 0, 0});
    } catch (...) {
        // The state is left before the error is passed on; otherwise the next tick would
        // instantiate another bedroom.
        SetCurrentState(eState::NONE);
        throw;
    }
    SetCurrentState(eState::NONE);
}

// Going to NONE first keeps tick from starting this sequence again while it waits. At the end
// newState is set unconditionally, so it replaces a state that was set during the wait.
engine::Sequence AptScenario::WaitAndSetState(float duration, eState newState) {
    SetCurrentState(eState::NONE);
    co_await engine::waitSeconds(duration);
    SetCurrentState(newState);
}

// Widens the camera's view linearly, then narrows it to where it began. With a view of 60, speed
// 10 and duration 2 it rises to about 80 and falls back over 4 seconds.
engine::Sequence AptScenario::HallucinationsSquare(float duration, float hallucinationSpeed) {
    // Looks the camera up at each use, because it may be destroyed while the sequence is suspended
    // and a reference kept across frames would then dangle.
    auto camera = [this]() -> engine::Camera& {
        engine::Camera* found = gameCamera.getIfAlive();
        if (found == nullptr) {
            throw std::runtime_error("AptScenario on '" + object().name() +
                                     "': gameCamera is not set or its object is gone");
        }
        return *found;
    };
    co_await engine::nextFrame();
    float elapsed = 0;
    const float startView = camera().fieldOfView;
    while (elapsed < duration) {
        co_await engine::nextFrame();
        elapsed += frameTime();
        camera().fieldOfView = startView + hallucinationSpeed * elapsed;
    }
    // Back at half the rate, over twice the time.
    const float widestView = camera().fieldOfView;
    const float slowdown = 2;
    elapsed = 0;
    while (elapsed < duration * slowdown) {
        co_await engine::nextFrame();
        elapsed += frameTime();
        camera().fieldOfView = widestView - hallucinationSpeed * elapsed / slowdown;
    }
    // The last step can pass the end: 4.1 seconds into the example's return gives 80 - 20.5 =
    // 59.5. This puts the exact starting view back.
    camera().fieldOfView = startView;
}
