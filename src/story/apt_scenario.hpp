#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

// A scripted scene of the game scene as a small state machine: it waits for the first arrival in
// the bedroom, lets some time pass, waits for a room where the scene may begin, and then waits for
// the next step. Its later states play the scene's sound, hold, and replace the current room with
// a fresh bedroom. Every change of state is logged under the state's name.
class AptScenario : public engine::Behaviour {
public:
    enum class eState : std::int32_t {
        NONE = 0,
        WAIT_APT2_OPEN_IN_FIRST = 1,
        WAIT_FOR_START = 2,
        START = 3,
        WAIT_FOR_DOOR_CLICK = 4,
        OPEN_APT1_MIRRORBALL = 5,
        MONSTER_DIALOG = 6,
        MONSTER_ANIMATION = 7,
        END_MONSTER_DIALOG = 8,
        RECTANGLE_VIEW = 9,
        SCENARIO_END = 10,
    };

    // Time that must pass in WAIT_FOR_START.
    float timeBeforeStart = 0;
    // Rooms in which START must not move on.
    std::vector<std::string> scenarioUnstartedLocationNames;
    // Declared for content; nothing reads them.
    std::string mirrirPanoramName;
    float MirrorBallCameraOffset = 0;
    // The camera that RECTANGLE_VIEW puts back at the origin and HallucinationsSquare zooms.
    engine::Ref<engine::Camera> gameCamera;
    float hallucinationsDuration = 0;
    float hallucinationsSpeed = 0;
    eState currentState = eState::WAIT_APT2_OPEN_IN_FIRST;
    // Time gathered in WAIT_FOR_START; never reset.
    float lifeTime = 0;
    // Declared for content; nothing reads them.
    float knockOnInterval = 10;
    float knockOnDeltaTime = 0;
    float knockCount = 0;
    float maxKnockCount = 4;

    // Sets the state and logs its name.
    void SetCurrentState(eState newState);
    // The same by the state's name, for content bindings; an unknown name is refused.
    void SetCurrentStateByName(const std::string& stateName);
    engine::Sequence WaitAndSetState(float duration, eState newState);
    engine::Sequence HallucinationsSquare(float duration, float hallucinationSpeed);

    void onFirstFrame() override;
    void tick() override;

    static std::string nameOf(eState state);

private:
    void startMonsterDialog();
    void showRectangleView();
};
