// End-to-end runs of the game binary on the game's own content, headless: the menu's start
// button, the landing, the hall and the living room, driven by an input script whose expect lines
// check the room, the save file and the lines shown.

#include "game_run.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(PlayableSlice, FromTheMenuThroughTheLandingIntoTheLivingRoomAndBack) {
    TempDir dir;
    GameRun run = runGame(dir, script("slice.input", 41));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.state["scene"], "Apartment");
    EXPECT_EQ(run.state["room"], "apt_0");
    EXPECT_EQ(run.state["save"]["aptName"], "apt_0");
    EXPECT_EQ(run.state["errors"], 0);
    EXPECT_EQ(run.state["items"], nlohmann::json::parse(R"(["Phone", "FlatKey"])"));
}

TEST(PlayableSlice, ASavedGameResumesInItsRoom) {
    TempDir dir;
    ASSERT_EQ(runGame(dir, "--scene Apartment --seconds 3").exitCode, 0);
    // Resume the same save: the landing again, with the entrance line not yet shown.
    GameRun again = runGame(dir, "--scene Apartment --seconds 2");
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_EQ(again.state["room"], "apt_0_0");
    EXPECT_EQ(again.state["save"]["aptName"], "apt_0_0");
}

} // namespace
