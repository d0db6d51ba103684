// End-to-end runs of the game binary on the game's own content, headless: the menu's start
// button, the landing, the hall and the living room, driven by an input script whose expect lines
// check the room, the save file and the lines shown.

#include "../core/temp_data_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct GameRun {
    int exitCode = -1;
    nlohmann::json state;
    std::string log;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

GameRun runGame(const TempDir& dir, const std::string& arguments) {
    const std::string state = dir.file("state.json");
    const std::string log = dir.file("run.log");
    std::string command = std::string(AFTERHOURS_GAME_BINARY) + " --headless --strict --content " +
                          AFTERHOURS_GAME_CONTENT + " --data-dir " + dir.file("data") +
                          " --state " + state + " --log " + log + " " + arguments + " > " +
                          dir.file("out.txt") + " 2>&1";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string stateText = readAll(state);
    if (!stateText.empty()) {
        run.state = nlohmann::json::parse(stateText);
    }
    run.log = readAll(log) + readAll(dir.file("out.txt"));
    return run;
}

TEST(PlayableSlice, FromTheMenuThroughTheLandingIntoTheLivingRoomAndBack) {
    TempDir dir;
    GameRun run = runGame(dir, std::string("--seconds 41 --input ") + AFTERHOURS_SOURCE_DIR +
                                   "/tests/e2e/slice.input");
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
