/*
 * Plays touches into an input controller frame by frame and checks the state it reaches and the
 * changes it announces. A touch helper only changes the input, and the controller answers while
 * runFrames runs, so what is done between two runs counts as one frame's input. The gesture cases
 * are tables of such frames: one test body plays them, comparing the state after each frame and,
 * at the end, the whole list of notifications. Other tests write to the controller directly, watch
 * it from inside a frame with a probe, or check its subscribers, its single instance and the
 * mouse.
 */
#include "input_fixture.hpp"

#include <functional>

namespace player_tests {
namespace {

// The centre of the 1920 by 1080 screen, so a move has room in every direction.
constexpr engine::Vec2 kStart{960, 540};

// The drag threshold is 4% of the screen height on both axes: 43.2 pixels on 1080 lines, even
// horizontally on a wider screen.
struct ThresholdCase {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    const char* title;
    engine::Vec2 offset;
    State expected;
};

class PlayerInputThreshold : public PlayerInputTest,
                             public testing::WithParamInterface<ThresholdCase> {};

TEST_P(PlayerInputThreshold, MovesBeyondFourPercentOfTheHeightTurnAPressIntoADrag) {
    down(kStart);
    runFrames(1);
    // The press has to be in place first, because the move is measured from the position it
    // recorded. An ASSERT, since the result after the move says nothing without it.
    ASSERT_EQ(state(), State::PRESS);
    move(kStart + GetParam().offset);
    runFrames(1);
    EXPECT_EQ(state(), GetParam().expected) << stateName(state());
}

// 43 pixels lie below the 43.2 threshold and 44 above it. The diagonal move is about 60.8 pixels
// long and still a press, so each axis is compared on its own rather than the distance. Four
// percent of the width would be 76.8, and right44 would not drag.
INSTANTIATE_TEST_SUITE_P(Moves, PlayerInputThreshold,
                         testing::Values(ThresholdCase{"right43", {43, 0}, State::PRESS},
                                         ThresholdCase{"right44", {44, 0}, State::DRAG},
                                         ThresholdCase{"left44", {-44, 0}, State::DRAG},
                                         ThresholdCase{"up43", {0, 43}, State::PRESS},
                                         ThresholdCase{"down44", {0, -44}, State::DRAG},
                                         ThresholdCase{"diagonal43", {43, 43}, State::PRESS}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(PlayerInputTest, TheDragRecordsTheStartPositionAgain) {
    down(kStart);
    runFrames(1);
    EXPECT_EQ(controller->stateStartPosition, kStart);
    // 140 pixels to the right, well past the threshold: the press becomes a drag and the start is
    // replaced by the pointer's place at that moment, so a drag measured from it begins at zero.
    move({1100, 540});
    runFrames(1);
    EXPECT_EQ(controller->stateStartPosition, (engine::Vec2{1100, 540}));
}

// Gestures as a list of frames: what the fingers do before each frame, and the state after it.
struct Frame {
    // Takes the base fixture because the gesture fixture is declared further down and itself needs
    // Frame through its parameter; the steps cast back to it.
    std::function<void(PlayerInputTest&)> fingers;
    State after;
};

struct GestureCase {
    const char* title;
    std::vector<Frame> frames;
    // Every state assignment the subscriber saw, in order.
    const char* notifications;
};

class PlayerInputGestures : public PlayerInputTest,
                            public testing::WithParamInterface<GestureCase> {
public:
    // The base's helpers are protected, and the steps below are lambdas outside the class, so
    // these public forwards let them in.
    void down(engine::Vec2 at, int finger = 0) { PlayerInputTest::down(at, finger); }
    void move(engine::Vec2 to, int finger = 0) { PlayerInputTest::move(to, finger); }
    void up(int finger = 0) { PlayerInputTest::up(finger); }
    void upAt(engine::Vec2 at) { input().touchUp(0, at); }
};

const auto nothing = [](PlayerInputTest&) {};
const auto press = [](PlayerInputTest& t) { static_cast<PlayerInputGestures&>(t).down(kStart); };
const auto lift = [](PlayerInputTest& t) { static_cast<PlayerInputGestures&>(t).up(); };
const auto moveFar = [](PlayerInputTest& t) {
    static_cast<PlayerInputGestures&>(t).move({1200, 540});
};
// The second finger lands near the first, so the pointer stays within the threshold.
const auto secondDown = [](PlayerInputTest& t) {
    static_cast<PlayerInputGestures&>(t).down({970, 550}, 1);
};
// Only the second finger moves, 230 pixels from where it landed. The first rests at kStart, yet
// the press turns into a drag.
const auto secondFar = [](PlayerInputTest& t) {
    static_cast<PlayerInputGestures&>(t).move({1200, 550}, 1);
};
const auto secondUp = [](PlayerInputTest& t) { static_cast<PlayerInputGestures&>(t).up(1); };
// A finger that comes down and moves (and lifts) before the game's next frame: a slow frame on
// a phone.
const auto pressAndSwipe = [](PlayerInputTest& t) {
    // Both happen before one frame runs. The cases expect PRESS after that frame and DRAG only
    // after the next, so a fast swipe still passes through its press.
    press(t);
    moveFar(t);
};
const auto pressAndNudge = [](PlayerInputTest& t) {
    press(t);
    // 20 pixels on each axis stay under 43.2, so this remains a press and can end as a tap.
    static_cast<PlayerInputGestures&>(t).move(kStart + engine::Vec2{20, -20});
};
// Down, move and lift all come before a single frame, and the states still appear one per frame:
// PRESS, DRAG, NONE.
const auto wholeSwipe = [](PlayerInputTest& t) {
    pressAndSwipe(t);
    static_cast<PlayerInputGestures&>(t).upAt({1200, 540});
};
const auto wholeNudge = [](PlayerInputTest& t) {
    pressAndNudge(t);
    static_cast<PlayerInputGestures&>(t).upAt(kStart + engine::Vec2{20, -20});
};

// Frames in which nothing happens and the state must stay PRESS. hold(600) shows that even a press
// of that many frames still ends in a tap.
std::vector<Frame> hold(int frames) {
    return std::vector<Frame>(frames, Frame{nothing, State::PRESS});
}
// Joins pieces of a gesture; the left one is taken by value, so it is extended and returned
// without touching the caller's. Press, hold(600) and the four closing frames make 605.
std::vector<Frame> operator+(std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(PlayerInputGestures, FollowTheTouchCount) {
    // Subscribes before the first frame, so the opening PRESS is recorded as well.
    StateRecorder recorder(*controller);
    const auto& frames = GetParam().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].fingers(*this);
        runFrames(1);
        EXPECT_EQ(state(), frames[i].after)
            << "after frame " << i + 1 << " the state is " << stateName(state());
    }
    // Catches assignments that the checks per frame cannot tell apart: SecondFingerChangesNothing
    // is in PRESS for four frames and must announce it once.
    EXPECT_EQ(recorder.seen, GetParam().notifications);
}

// A lifted finger still counts in the frame it ends and is gone in the next; TAP then lasts to
// the end of the frame after that.
INSTANTIATE_TEST_SUITE_P(Gestures, PlayerInputGestures,
                         testing::Values(GestureCase{"TapAfterALongHold",
                                                     std::vector<Frame>{{press, State::PRESS}} +
                                                         hold(600) +
                                                         std::vector<Frame>{{lift, State::PRESS},
                                                                            {nothing, State::TAP},
                                                                            {nothing, State::NONE},
                                                                            {nothing, State::NONE}},
                                                     "PRESS TAP NONE"},
                                         GestureCase{"DragReleaseGivesNoneWithoutTap",
                                                     {{press, State::PRESS},
                                                      {moveFar, State::DRAG},
                                                      {lift, State::DRAG},
                                                      {nothing, State::NONE},
                                                      {nothing, State::NONE},
                                                      {nothing, State::NONE}},
                                                     "PRESS DRAG NONE"},
                                         GestureCase{"SecondFingerChangesNothing",
                                                     {{press, State::PRESS},
                                                      {secondDown, State::PRESS},
                                                      {secondUp, State::PRESS},
                                                      {nothing, State::PRESS}},
                                                     "PRESS"},
                                         GestureCase{"SecondFingerMovesThePointer",
                                                     {{press, State::PRESS},
                                                      {secondDown, State::PRESS},
                                                      {secondFar, State::DRAG},
                                                      {secondUp, State::DRAG},
                                                      {nothing, State::DRAG}},
                                                     "PRESS DRAG"},
                                         // A new finger right after a tap is a gesture of its own:
                                         // the tap's pending return to NONE does not overwrite its
                                         // press, so it drags from where it came down.
                                         GestureCase{"NewTouchInTheFrameRightAfterATap",
                                                     {{press, State::PRESS},
                                                      {lift, State::PRESS},
                                                      {nothing, State::TAP},
                                                      {press, State::PRESS},
                                                      {nothing, State::PRESS},
                                                      {moveFar, State::DRAG},
                                                      {lift, State::DRAG},
                                                      {nothing, State::NONE}},
                                                     "PRESS TAP PRESS DRAG NONE"},
                                         GestureCase{"NewTouchTwoFramesAfterATap",
                                                     {{press, State::PRESS},
                                                      {lift, State::PRESS},
                                                      {nothing, State::TAP},
                                                      {nothing, State::NONE},
                                                      {press, State::PRESS},
                                                      {moveFar, State::DRAG},
                                                      {lift, State::DRAG},
                                                      {nothing, State::NONE}},
                                                     "PRESS TAP NONE PRESS DRAG NONE"},
                                         GestureCase{"SwipeWithinItsFirstFrameDrags",
                                                     {{pressAndSwipe, State::PRESS},
                                                      {lift, State::DRAG},
                                                      {nothing, State::NONE},
                                                      {nothing, State::NONE}},
                                                     "PRESS DRAG NONE"},
                                         GestureCase{"SwipeWithinItsFirstFrameThenHeld",
                                                     {{pressAndSwipe, State::PRESS},
                                                      {nothing, State::DRAG},
                                                      {lift, State::DRAG},
                                                      {nothing, State::NONE}},
                                                     "PRESS DRAG NONE"},
                                         GestureCase{"WholeSwipeWithinOneFrameDrags",
                                                     {{wholeSwipe, State::PRESS},
                                                      {nothing, State::DRAG},
                                                      {nothing, State::NONE},
                                                      {nothing, State::NONE}},
                                                     "PRESS DRAG NONE"},
                                         GestureCase{"WholeNudgeWithinOneFrameTaps",
                                                     {{wholeNudge, State::PRESS},
                                                      {nothing, State::PRESS},
                                                      {nothing, State::TAP},
                                                      {nothing, State::NONE}},
                                                     "PRESS TAP NONE"},
                                         GestureCase{"NudgeWithinItsFirstFrameStillTaps",
                                                     {{pressAndNudge, State::PRESS},
                                                      {lift, State::PRESS},
                                                      {nothing, State::TAP},
                                                      {nothing, State::NONE}},
                                                     "PRESS TAP NONE"}),
                         [](const auto& info) { return std::string(info.param.title); });

// A probe that looks at the controller in the ticks and late ticks of every frame.
class StateProbe : public engine::Behaviour {
public:
    engine::Ref<InputController> controller;
    // One entry a frame in each, so equal indexes mean the same frame.
    std::vector<std::string> ticks, lateTicks;
    void tick() override { ticks.push_back(stateName(controller->CurrentState())); }
    void lateTick() override { lateTicks.push_back(stateName(controller->CurrentState())); }
    // One step after the controller's late tick, so lateTick sees the state just set in this
    // frame, while tick, which runs earlier, still sees that of the last frame.
    int tickOrder() const override { return InputController::kLateTickOrder + 1; }
};

TEST_F(PlayerInputTest, TapIsSeenByTheNextFramesTicksAndLateTicks) {
    auto& probe = makeObject("Probe").addComponent<StateProbe>();
    probe.controller = controller;
    down(kStart);
    runFrames(1);
    up();
    runFrames(4);
    // Frame by frame: the press is set between the probe's tick and late tick; the lifted finger
    // still counts in frame 2; TAP comes in frame 3 after the tick and lasts through the late tick
    // of frame 4; NONE follows before frame 5. So code in either kind of tick gets to see the tap.
    EXPECT_EQ(probe.ticks, (std::vector<std::string>{"NONE", "PRESS", "PRESS", "TAP", "NONE"}));
    EXPECT_EQ(probe.lateTicks, (std::vector<std::string>{"PRESS", "PRESS", "TAP", "TAP", "NONE"}));
}

TEST_F(PlayerInputTest, DirectWritesOfTheStateAndCount) {
    StateRecorder first(*controller);
    StateRecorder second(*controller);
    // Assigning a state records this position as its start, which the last check of this block
    // reads back.
    input().lastEventPosition = {10, 20};
    controller->SetCurrentState(State::NONE);
    controller->SetCurrentState(State::NONE);
    EXPECT_EQ(first.seen, "NONE NONE") << "every assignment notifies, even of the same state";
    EXPECT_EQ(second.seen, first.seen);
    EXPECT_EQ(controller->stateStartPosition, (engine::Vec2{10, 20}));

    // Written directly, a count of 3 gives MULTITOUCH, a state that two fingers on the screen do
    // not reach in the gesture cases.
    controller->SetCurrentTouchCount(3);
    EXPECT_EQ(state(), State::MULTITOUCH);
    first.seen.clear();
    controller->SetCurrentTouchCount(3);
    EXPECT_EQ(first.seen, "") << "an unchanged count runs nothing";
}

TEST_F(PlayerInputTest, SubscribersRunInOrderAndCanLeave) {
    std::string order;
    struct Named {
        std::string* out;
        char name;
        void Run() { *out += name; }
    } a{&order, 'a'}, b{&order, 'b'};
    controller->InputStateChanged.subscribe({&a, &Named::Run});
    controller->InputStateChanged.subscribe({&b, &Named::Run});
    controller->SetCurrentState(State::PRESS);
    // A delegate built anew from the same object and method finds the subscription; the first one
    // need not be kept.
    controller->InputStateChanged.unsubscribe({&a, &Named::Run});
    controller->SetCurrentState(State::NONE);
    controller->InputStateChanged.unsubscribe({&b, &Named::Run});
    // PRESS runs a then b, giving "ab"; after a has left, NONE adds only "b".
    EXPECT_EQ(order, "abb");
    EXPECT_TRUE(controller->InputStateChanged.empty());
}

TEST_F(PlayerInputTest, ASecondControllerDestroysItsOwnObject) {
    EXPECT_EQ(InputController::Instance(), controller);
    // The Ref reads as false once its object is destroyed, which is how the test sees that the
    // whole object went, not just the component.
    engine::Ref<engine::SceneObject> second(&makeObject("Second"));
    second->addComponent<InputController>();
    runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(InputController::Instance(), controller);
}

TEST_F(PlayerInputTest, AMouseAloneMakesNoGesture) {
    input().mouseDown(engine::MouseButton::Left, kStart);
    runFrames(1);
    // 340 pixels, which would make a drag if a finger did it.
    input().mouseMove({1300, 540});
    runFrames(1);
    input().mouseUp(engine::MouseButton::Left, {1300, 540});
    runFrames(3);
    EXPECT_EQ(state(), State::NONE);
}

} // namespace
} // namespace player_tests
