// End-to-end runs of the whole puzzle chain on the game's own content, headless: from the menu
// through every room and puzzle to the ending and back to the menu, and a game resumed with the
// safe open whose key is still inside.

#include "game_run.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

void writeSave(const TempDir& dir, const nlohmann::json& save) {
    std::filesystem::create_directories(dataDirOf(dir));
    std::ofstream(dataDirOf(dir) + "/gamesave.save") << save.dump();
}

TEST(FullGame, FromTheMenuThroughEveryPuzzleToTheEndingAndBackToTheMenu) {
    TempDir dir;
    // The script's expect lines check each step: pick-ups, the phone's progress, the board, the
    // safe's states and every room reached.
    GameRun run = runGame(dir, script("full_game.input", 246));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.state["scene"], "Menu");
    EXPECT_EQ(run.state["errors"], 0);
    // The ending leaves a finished save that starts a new game on the landing.
    const nlohmann::json& save = run.state["save"];
    EXPECT_EQ(save["finished"], true);
    EXPECT_EQ(save["aptName"], "apt_0_0");
    EXPECT_EQ(save["safeState"], 0);
    EXPECT_EQ(save["phoneImageIndex"], 0);
}

TEST(FullGame, AResumedGameWithTheSafeOpenStillHandsOverItsKey) {
    TempDir dir;
    writeSave(dir, {{"aptName", "apt_2"},
                    {"itemsList",
                     {{{"itemName", "Phone"}}, {{"itemName", "FlatKey"}}, {{"itemName", "Knife"}}}},
                    {"equpeditemsList",
                     {{{"itemName", "Phone"}}, {{"itemName", "FlatKey"}}, {{"itemName", "Knife"}}}},
                    {"phoneImageIndex", 2},
                    {"safeState", 3},
                    {"tempState", 2},
                    {"apt2IsLoad", true},
                    {"apt3IsLoad", false},
                    {"apt7IsLoad", false},
                    {"finished", false}});
    GameRun run = runGame(dir, "--scene Apartment " + script("open_safe.input", 9));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.state["room"], "apt_2");
    EXPECT_EQ(run.state["items"],
              nlohmann::json::parse(R"(["Phone", "FlatKey", "Knife", "SafeKey"])"));
    EXPECT_EQ(run.state["save"]["safeState"], 3);
}

} // namespace
