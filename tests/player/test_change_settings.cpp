/*
 * Checks that the settings panel, the settings holder and the viewer agree on the values. Moving
 * the panel's slider or toggle runs a bound operation, which announces the change on the message
 * bus, where the holder picks it up; a viewer that starts later gets the holder's value. The tests
 * run a frame after building objects so that these start, since the panel looks for the holder at
 * its start.
 */
#include "../core/bus_listener.hpp"
#include "../core/temp_data_dir.hpp"
#include "core/game_events.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "player/change_settings.hpp"
#include "viewer_fixture.hpp"

namespace player_tests {
namespace {

// A settings panel whose slider and toggle are bound to the panel's update operations, as the
// menu and the HUD have it.
nlohmann::json panelObject(float sliderValue = 0.5f, bool toggleOn = false) {
    // The operations belong to the ChangeSettings on the panel's root while the widgets are its
    // children, so both bindings use the target ".".
    auto bound = [](const char* operation) {
        return nlohmann::json::array(
            {{{"target", "."}, {"component", "ChangeSettings"}, {"operation", operation}}});
    };
    return {{"name", "SettingsPanel"},
            {"components", {{{"type", "ChangeSettings"}}}},
            {"children",
             {{{"name", "Sensitivity"},
               {"components",
                {{{"type", "Slider"},
                  {"value", sliderValue},
                  {"onValueChanged", bound("updateSensitivity")}}}}},
              {{"name", "Inversion"},
               {"components",
                {{{"type", "Toggle"},
                  {"isOn", toggleOn},
                  {"onValueChanged", bound("updateInversion")}}}}}}}};
}

class PlayerChangeSettingsTest : public testing_support::EngineTest {
protected:
    engine::Slider& slider(engine::SceneObject& panel) {
        return *panel.getComponentInChildren<engine::Slider>();
    }
    engine::Toggle& toggle(engine::SceneObject& panel) {
        return *panel.getComponentInChildren<engine::Toggle>();
    }

    // The settings file of an earlier test must not set this one's values.
    TempDataDir data;
};

TEST_F(PlayerChangeSettingsTest, TheMenuPanelsSliderReachesTheViewerOfTheNextScene) {
    Settings& holder = *build(settingsObject()).getComponent<Settings>();
    engine::SceneObject& panel = build(panelObject());
    runFrames(1);
    EXPECT_EQ(panel.getComponent<ChangeSettings>()->settings.getIfAlive(), &holder);

    slider(panel).setValue(0.8f);
    EXPECT_FLOAT_EQ(holder.sensitivity1(), 0.8f);

    // The game scene's viewer starts after the change.
    PlayerManager& viewer = *build(playerObject()).getComponent<PlayerManager>();
    // The change was announced before this viewer existed, so the 0.8 it has after its first frame
    // comes from the holder.
    runFrames(1);
    EXPECT_FLOAT_EQ(viewer.sensitivity, 0.8f);

    // Inversion switched in the game reaches the live viewer at once.
    toggle(panel).setIsOn(true);
    EXPECT_TRUE(viewer.isInversion);
    EXPECT_TRUE(holder.inversion1());
}

TEST_F(PlayerChangeSettingsTest, OpeningThePanelShowsTheHoldersValuesAndAnnouncesThoseThatDiffer) {
    build(settingsObject());
    RecordingListener<float> sensitivities(GameEvent::SENSITIVITY_CHANGED);
    RecordingListener<bool> inversions(GameEvent::INVERSION_CHANGED);
    engine::SceneObject& same = build(panelObject(0.5f, false));
    runFrames(1);
    EXPECT_TRUE(sensitivities.received.empty()) << "equal values notify nothing";
    EXPECT_TRUE(inversions.received.empty());

    // The holder hears this too and now has inversion on, so the next panel differs from it in
    // both values: 0.2 against 0.5, off against on.
    Messenger<bool>::Broadcast(GameEvent::INVERSION_CHANGED, true);
    engine::SceneObject& other = build(panelObject(0.2f, false));
    runFrames(1);
    EXPECT_FLOAT_EQ(slider(other).value(), 0.5f);
    EXPECT_TRUE(toggle(other).isOn());
    EXPECT_EQ(sensitivities.received, (std::vector<float>{0.5f}));
    // The first true is the test's own broadcast; the second comes from the panel's toggle being
    // switched on as it opens.
    EXPECT_EQ(inversions.received, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(slider(same).value(), 0.5f);
}

TEST_F(PlayerChangeSettingsTest, AChangeWithNobodyListeningFailsButTheSliderKeepsItsValue) {
    engine::SceneObject& holder = build(settingsObject());
    engine::SceneObject& panel = build(panelObject());
    runFrames(1);
    // With the holder gone and no viewer or recording listener built, nothing is left to hear the
    // slider's change.
    runtime.world().destroy(holder);
    runFrames(1);
    slider(panel).setValue(0.9f);
    EXPECT_FLOAT_EQ(slider(panel).value(), 0.9f);
    EXPECT_TRUE(anyLineContains(log, "no listener")) << "the bus failure is logged";
}

TEST_F(PlayerChangeSettingsTest, APanelWithoutItsWidgetsOrAHolderSaysWhatIsMissing) {
    build({{"name", "BarePanel"}, {"components", {{{"type", "ChangeSettings"}}}}});
    runFrames(1);
    EXPECT_TRUE(anyLineContains(log, "'BarePanel' needs a Slider and a Toggle"));

    // This panel has both widgets, so the search for the holder is what fails here: no
    // settingsObject was built.
    build(panelObject());
    runFrames(1);
    EXPECT_TRUE(anyLineContains(log, "finds no object tagged \"SettingsValues\""));
}

} // namespace
} // namespace player_tests
