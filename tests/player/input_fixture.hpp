/*
 * Sets up an engine with an input controller and lets tests move fingers by hand and read the
 * resulting state. The touch helpers only feed the input; the state follows when a test runs a
 * frame. StateRecorder subscribes to the controller and strings the state names together, which
 * shows changes that a look after each frame can miss.
 */
#pragma once

#include "../support/engine_fixture.hpp"
#include "player/input_controller.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace player_tests {

using State = InputController::eState;

inline const char* stateName(State state) {
    switch (state) {
    case State::NONE:
        return "NONE";
    case State::PRESS:
        return "PRESS";
    case State::TAP:
        return "TAP";
    case State::DRAG:
        return "DRAG";
    case State::MULTITOUCH:
        return "MULTITOUCH";
    }
    return "?";
}

// Whether some line of the log holds this text.
inline bool anyLineContains(const engine::LogCapture& log, std::string_view text) {
    for (const auto& line : log.lines()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Records every state assignment of a controller, as a subscriber sees it.
class StateRecorder {
public:
    explicit StateRecorder(InputController& controller) : controller_(&controller) {
        controller.InputStateChanged.subscribe(handler());
    }
    // The controller may be destroyed first; the Ref then reads as false and there is nothing to
    // leave.
    ~StateRecorder() {
        if (controller_) {
            controller_->InputStateChanged.unsubscribe(handler());
        }
    }
    // The subscription holds this object's address, so a copy would not be subscribed itself.
    StateRecorder(const StateRecorder&) = delete;
    StateRecorder& operator=(const StateRecorder&) = delete;

    void OnChanged() {
        seen += std::string(seen.empty() ? "" : " ") + stateName(controller_->CurrentState());
    }

    std::string seen;

private:
    // Built anew for each call; unsubscribing matches on the object and method, so an equal
    // delegate is enough.
    InputController::SimpleDelegate handler() {
        return InputController::SimpleDelegate(this, &StateRecorder::OnChanged);
    }
    engine::Ref<InputController> controller_;
};

// An engine with one input controller on a screen 1920 by 1080 pixels.
class PlayerInputTest : public testing_support::EngineTest {
protected:
    PlayerInputTest() {
        runtime.input().screenWidth = 1920;
        runtime.input().screenHeight = 1080;
        controller = &makeObject("Input").addComponent<InputController>();
    }

    engine::InputState& input() { return runtime.input(); }
    void down(engine::Vec2 at, int finger = 0) { input().touchDown(finger, at); }
    void move(engine::Vec2 to, int finger = 0) { input().touchMove(finger, to); }
    // Lifts the finger where it last was, so the lift adds no movement; does nothing if no touch
    // has that id.
    void up(int finger = 0) {
        for (const engine::Touch& touch : input().touches) {
            if (touch.fingerId == finger) {
                input().touchUp(finger, touch.position);
                return;
            }
        }
    }
    State state() const { return controller->CurrentState(); }

    InputController* controller = nullptr;
};

} // namespace player_tests
