/*
 * Checks how sensitivity and inversion get from the bus into the settings holder and on into the
 * viewer. The holder takes changes as soon as it is built; a viewer reads the holder on its first
 * frame and follows later messages at once. The holder must therefore exist before that frame, and
 * these tests build the objects themselves to control the order.
 */
#include "../core/bus_listener.hpp"
#include "../core/temp_data_dir.hpp"
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "viewer_fixture.hpp"

namespace player_tests {
namespace {

class PlayerSettingsTest : public testing_support::EngineTest {
protected:
    // The settings file of an earlier test must not set this one's values.
    TempDataDir data;
};

TEST_F(PlayerSettingsTest, AHolderStartsAtTheDefaultsAndOutlivesSceneLoads) {
    nlohmann::json description = settingsObject();
    // Unlike the default of 0.5, so a holder that took the value from its description would be
    // noticed.
    description["components"][0]["sensitivity"] = 0.9;
    Settings& settings = *build(description).getComponent<Settings>();
    EXPECT_FLOAT_EQ(settings.sensitivity1(), 0.5f) << "nothing carries a value into a new holder";
    EXPECT_FALSE(settings.inversion1());
    EXPECT_TRUE(settings.object().keptAcrossLoads());
}

TEST_F(PlayerSettingsTest, ChangesOnTheBusReachTheHolderAndThenANewViewer) {
    Settings& settings = *build(settingsObject()).getComponent<Settings>();
    Messenger<float>::Broadcast(GameEvent::SENSITIVITY_CHANGED, 0.8f);
    Messenger<bool>::Broadcast(GameEvent::INVERSION_CHANGED, true);
    EXPECT_FLOAT_EQ(settings.sensitivity1(), 0.8f);
    EXPECT_TRUE(settings.inversion1());

    // Built after both messages, so it heard neither of them and can get the values only from the
    // holder.
    PlayerManager& viewer = *build(playerObject()).getComponent<PlayerManager>();
    EXPECT_FLOAT_EQ(viewer.sensitivity, 0.5f) << "the viewer reads the holder on its first frame";
    runFrames(1);
    EXPECT_FLOAT_EQ(viewer.sensitivity, 0.8f);
    EXPECT_TRUE(viewer.isInversion);
    EXPECT_EQ(viewer.setting.getIfAlive(), &settings);

    // A live viewer follows later changes at once.
    Messenger<bool>::Broadcast(GameEvent::INVERSION_CHANGED, false);
    EXPECT_FALSE(viewer.isInversion);
}

TEST_F(PlayerSettingsTest, DestroyedHolderAndViewerLeaveNoListeners) {
    engine::SceneObject& holder = build(settingsObject());
    engine::SceneObject& player = build(playerObject());
    runFrames(1);
    runtime.world().destroy(holder);
    runtime.world().destroy(player);
    runFrames(1);
    for (const char* event : {GameEvent::SENSITIVITY_CHANGED, GameEvent::INVERSION_CHANGED,
                              GameEvent::CONTROL_ENABLE}) {
        // A broadcast that nobody listens to throws, so the exception shows that holder and viewer
        // have both unsubscribed.
        EXPECT_THROW(Messenger<bool>::Broadcast(event, true), BroadcastException) << event;
    }
}

TEST_F(PlayerSettingsTest, AViewerWithoutAHolderFailsItsFirstFrameByName) {
    PlayerManager& viewer = *build(playerObject()).getComponent<PlayerManager>();
    runFrames(1);
    // The failure does not escape from runFrames: it goes to the log, and the viewer is left
    // without control.
    EXPECT_FALSE(viewer.isAlive);
    EXPECT_TRUE(anyLineContains(log, "no object tagged \"SettingsValues\""))
        << "the failure names the tag";
}

} // namespace
} // namespace player_tests
