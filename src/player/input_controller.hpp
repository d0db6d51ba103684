#pragma once

#include "core/messenger_handler.hpp"
#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <vector>

// Turns the device's touch count into a small gesture state (nothing, a finger pressed, a tap
// just completed, a drag in progress) once per frame, in the late tick, and tells its
// subscribers about every assignment of the state. Touches only: a mouse reaches it only when
// the backend turns mouse drags into touches.
class InputController : public engine::Behaviour {
public:
    enum class eState { NONE = 0, PRESS = 1, TAP = 2, DRAG = 3, MULTITOUCH = 4 };

    // A subscriber: an owner and one of its operations, so that the owner can unsubscribe with
    // the same pair it subscribed with.
    using SimpleDelegate = Callback<>;

    // The subscribers of the state assignments, called in subscription order.
    class StateChangedEvent {
    public:
        void subscribe(SimpleDelegate handler);
        // Removes the first subscription with the same owner and operation; none is no error.
        void unsubscribe(const SimpleDelegate& handler);
        bool empty() const { return handlers_.empty(); }
        std::size_t size() const { return handlers_.size(); }
        // Runs every handler subscribed when the call starts, even if one of them unsubscribes
        // another on the way.
        void invoke() const;

    private:
        std::vector<SimpleDelegate> handlers_;
    };

    // A move of more than this share of the screen height, on either axis, turns a press into a
    // drag.
    static constexpr float kDragThreshold = 0.04f;

    // Runs after the viewer's late tick (PlayerManager::tickOrder), see there why.
    static constexpr int kLateTickOrder = -10;

    StateChangedEvent InputStateChanged;
    engine::Vec2 stateStartPosition;
    eState currentState = eState::NONE;
    int currentTouchCount = 0;

    // The controller of the running game (the first one created); absent when there is none
    // (or its object was destroyed), and using an absent one raises MissingObjectError.
    static engine::Ref<InputController> Instance();

    eState CurrentState() const { return currentState; }
    // Stores the state, records the pointer position and tells the subscribers, even when the
    // state does not change.
    void SetCurrentState(eState state);

    int CurrentTouchCount() const { return currentTouchCount; }
    // Stores the count; a change of it runs TouchCountChanged.
    void SetCurrentTouchCount(int count);

    void TouchCountChanged();
    // Assigns `newState` at the end of the frame after this one.
    engine::Sequence WaitAndChangeState(eState newState);

    void onCreate() override;
    void lateTick() override;
    int tickOrder() const override { return kLateTickOrder; }

private:
    // The pointer position of the interface toolkit: its last event position, in pixels.
    engine::Vec2 pointerPosition() const;

    // The return to NONE after a tap, while it is pending.
    engine::SequenceId pendingReset_{};
};
