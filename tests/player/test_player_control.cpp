#include "core/game_events.hpp"
#include "core/messenger.hpp"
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
    viewer->horisontalRotationAngle = 7;
    runtime.input().lastEventPosition = {300, 400};
    controller->SetCurrentState(InputController::eState::MULTITOUCH);
    EXPECT_EQ(viewer->stateStartTouchPosition, (engine::Vec2{300, 400}));
    EXPECT_FLOAT_EQ(viewer->startAngleY, 123);
    EXPECT_FLOAT_EQ(viewer->horisontalRotationAngle, 0);
}

} // namespace
} // namespace player_tests
