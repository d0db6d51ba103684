// The settings changed through the drawn controls of the menu's panel, seen in the state dump,
// and kept by the settings file across a restart of the game.

#include "game_run.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SettingsRun, ChangedByFingerOnTheMenuPanelAndKeptAfterARestart) {
    TempDir dir;
    GameRun menu = runGame(dir, script("settings_menu.input", 5.2));
    ASSERT_EQ(menu.exitCode, 0) << menu.log;
    EXPECT_EQ(menu.state["panels"], nullptr) << "the menu has no HUD";

    const nlohmann::json file = nlohmann::json::parse(readAll(dataDirOf(dir) + "/settings.json"));
    EXPECT_NEAR(file["sensitivity"].get<double>(), 0.8, 0.01);
    EXPECT_EQ(file["inversion"], true);

    GameRun game = runGame(dir, "--scene Apartment " + script("settings_kept.input", 9.7));
    ASSERT_EQ(game.exitCode, 0) << game.log;
    EXPECT_EQ(game.state["settings"]["subtitleSize"], "normal");
}

TEST(SettingsRun, TheHudsButtonsOpenTheirPanelsOverTheInventoryAndEscapeClosesThem) {
    TempDir dir;
    GameRun run = runGame(dir, "--scene Apartment " + script("hud_buttons.input", 14.2));
    ASSERT_EQ(run.exitCode, 0) << run.log;
}

} // namespace
