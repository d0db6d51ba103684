/*
 * Checks how the viewer gains and loses control over the message bus, what becomes of a second
 * viewer, what a gesture state change resets, and what the state dump and a dialog sequence give.
 * The fixture has already run one frame before a test body starts, so the viewer has control from
 * the first line on. Bus messages and controller states act at once and are checked without a
 * frame in between; building, destroying and timed sequences need frames to show their effect.
 */
#include "../core/bus_listener.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "platform/state_dump.hpp"
#include "viewer_fixture.hpp"

namespace player_tests {
namespace {

TEST_F(PlayerViewTest, TheFirstFrameGivesControlAndTheBusSwitchesIt) {
    EXPECT_TRUE(log.contains("Set on start"));
    EXPECT_TRUE(viewer->isAlive1());
    EXPECT_EQ(PlayerManager::Instance(), viewer);

    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    EXPECT_FALSE(viewer->isAlive1());
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
    EXPECT_TRUE(viewer->isAlive1());
    EXPECT_TRUE(log.contains("set isAliveFalse"));
    EXPECT_TRUE(log.contains("set isAliveTrue"));
}

TEST_F(PlayerViewTest, ASecondViewerDestroysItsOwnObjectAndLeavesTheFirst) {
    // Held as a Ref because the object is gone after the next frame, and the test has to ask
    // whether it still exists.
    engine::Ref<engine::SceneObject> second(&build(playerObject()));
    runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(PlayerManager::Instance(), viewer);
    // The first viewer still hears the bus, and the duplicate's listeners are gone with it.
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    EXPECT_FALSE(viewer->isAlive1());
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(PlayerViewTest, EveryStateChangeMovesTheAnchorAndTheStartYaw) {
    view().setLocalEuler({0, 123, 0});
    // A leftover turn that the state change must clear; starting from 0, the last check would pass
    // without any reset.
    viewer->horisontalRotationAngle = 7;
    runtime.input().lastEventPosition = {300, 400};
    controller->SetCurrentState(InputController::eState::MULTITOUCH);
    EXPECT_EQ(viewer->stateStartTouchPosition, (engine::Vec2{300, 400}));
    EXPECT_FLOAT_EQ(viewer->startAngleY, 123);
    EXPECT_FLOAT_EQ(viewer->horisontalRotationAngle, 0);
}

} // namespace
} // namespace player_tests

namespace player_tests {
namespace {

TEST_F(PlayerViewTest, TheStateDumpShowsControlAndTheView) {
    view().setLocalEuler({320, 12.5f, 0});
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    nlohmann::json dump = engine::StateDump::capture(runtime);
    EXPECT_EQ(dump["control"], false);
    EXPECT_NEAR(dump["view"]["pitch"].get<double>(), 320, 1e-3);
    EXPECT_NEAR(dump["view"]["yaw"].get<double>(), 12.5, 1e-3);
    EXPECT_EQ(dump["view"]["roll"], 0.0);

    // A ten-thousandth of a degree short of a full turn comes out as exactly 0, so the dump does
    // not flip between 0 and nearly 360.
    view().setLocalEuler({0, 359.9999f, 0});
    EXPECT_EQ(engine::StateDump::capture(runtime)["view"]["yaw"], 0.0) << "no 359.9999";

    // Without a viewer both entries are null, which keeps "no viewer" apart from "a viewer without
    // control".
    runtime.world().destroy(viewer->object());
    runFrames(1);
    dump = engine::StateDump::capture(runtime);
    EXPECT_TRUE(dump["control"].is_null());
    EXPECT_TRUE(dump["view"].is_null());
}

TEST_F(PlayerViewTest, ShowDialogsGivesTheBackRoomsSecondLineAfterItsDelay) {
    DialogsManager::levelDialogs()["apt_6"] = {"door", "second", "third"};
    RecordingListener<std::string> lines(GameEvent::DIALOG_UPDATE);
    viewer->startSequence("ShowDialogs", viewer->ShowDialogs(1));
    // The line falls between 0.9 and 1.1 seconds after the start. Index 1 picks "second", as the
    // list counts from 0.
    runSeconds(0.9);
    EXPECT_TRUE(lines.received.empty());
    EXPECT_FLOAT_EQ(viewer->delayTime, 5);
    runSeconds(0.2);
    EXPECT_EQ(lines.received, (std::vector<std::string>{"second"}));
    EXPECT_FLOAT_EQ(viewer->delayTime, 0.5f);
}

} // namespace
} // namespace player_tests
