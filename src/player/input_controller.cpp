#include "player/input_controller.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cmath>

namespace {

const engine::EnumRegistration<InputController::eState>
    states("InputController.eState", {{"NONE", InputController::eState::NONE},
                                      {"PRESS", InputController::eState::PRESS},
                                      {"TAP", InputController::eState::TAP},
                                      {"DRAG", InputController::eState::DRAG},
                                      {"MULTITOUCH", InputController::eState::MULTITOUCH}});

const engine::ComponentRegistration<InputController> registration("InputController", [](auto& f) {
    f.add("stateStartPosition", &InputController::stateStartPosition)
        .add("currentState", &InputController::currentState)
        .add("currentTouchCount", &InputController::currentTouchCount);
});

} // namespace

void InputController::StateChangedEvent::subscribe(SimpleDelegate handler) {
    handlers_.push_back(std::move(handler));
}

void InputController::StateChangedEvent::unsubscribe(const SimpleDelegate& handler) {
    auto found = std::find_if(handlers_.begin(), handlers_.end(),
                              [&](const SimpleDelegate& h) { return h.sameTarget(handler); });
    if (found != handlers_.end()) {
        handlers_.erase(found);
    }
}

void InputController::StateChangedEvent::invoke() const {
    const std::vector<SimpleDelegate> snapshot = handlers_;
    for (const SimpleDelegate& handler : snapshot) {
        if (!handler.empty()) {
            handler();
        }
    }
}

engine::Ref<InputController> InputController::Instance() {
    return engine::Runtime::current().services().find<InputController>();
}

void InputController::onCreate() {
    // A controller whose object is gone counts as absent.
    engine::Services& services = runtime().services();
    if (engine::Ref<InputController> running = services.find<InputController>();
        running && running.get() != this) {
        runtime().world().destroy(object());
        return;
    }
    services.publish<InputController>(*this);
}

engine::Vec2 InputController::pointerPosition() const {
    return runtime().input().lastEventPosition;
}

void InputController::SetCurrentState(eState state) {
    currentState = state;
    stateStartPosition = pointerPosition();
    InputStateChanged.invoke();
}

void InputController::SetCurrentTouchCount(int count) {
    const bool changed = count != currentTouchCount;
    currentTouchCount = count;
    if (changed) {
        TouchCountChanged();
    }
}

void InputController::TouchCountChanged() {
    switch (currentTouchCount) {
    case 0:
        if (currentState == eState::DRAG) {
            SetCurrentState(eState::NONE);
        } else {
            SetCurrentState(eState::TAP);
            pendingReset_ = startSequence("WaitAndChangeState", WaitAndChangeState(eState::NONE));
        }
        break;
    case 1:
        // A finger that comes down before the tap's return to NONE is a gesture of its own: the
        // pending return would otherwise overwrite its press, moving its anchor to wherever the
        // finger is by then and losing the drag.
        stopSequence(pendingReset_);
        SetCurrentState(eState::PRESS);
        break;
    default:
        SetCurrentState(eState::MULTITOUCH);
        break;
    }
}

engine::Sequence InputController::WaitAndChangeState(eState newState) {
    // TAP stays visible to the next frame's ticks and late ticks before it goes.
    co_await engine::endOfFrame();
    co_await engine::endOfFrame();
    SetCurrentState(newState);
}

void InputController::lateTick() {
    const engine::InputState& input = runtime().input();
    // Two or more fingers leave the tracked count as it is.
    if (input.touchCount() == 1) {
        SetCurrentTouchCount(1);
    }
    if (input.touchCount() == 0) {
        SetCurrentTouchCount(0);
    }
    if (currentState == eState::PRESS) {
        // Both axes are measured against the height, so the threshold is the same distance on
        // a portrait and a landscape screen.
        const engine::Vec2 d = stateStartPosition - pointerPosition();
        const float height = static_cast<float>(input.screenHeight);
        if (std::fabs(d.y) / height > kDragThreshold || std::fabs(d.x) / height > kDragThreshold) {
            SetCurrentState(eState::DRAG);
        }
    }
}
