// The game binary run as a player or a test script would run it.

#include "game_process.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using app_test::GameProcess;
using testing::HasSubstr;

// The left side is taken by value, so it can grow without touching the caller's vector. A bare
// braced list cannot be an operand of +, which is why the tests spell out
// std::vector<std::string>{...}.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(GameBinary, RunsHeadlessForTheGivenSecondsAndDumpsTheEngineKeys) {
    GameProcess game;
    auto run = game.run(game.base() + std::vector<std::string>{"--seconds", "0.5", "--fps", "30",
                                                               "--state", game.file("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A missing dump reads as an empty string, which is not valid JSON, so parse throws and the
    // test fails here.
    nlohmann::json state = nlohmann::json::parse(app_test::readOrEmpty(game.file("s.json")));
    EXPECT_EQ(state["scene"], "app_tiny");
    // Half a second at 30 frames per second is 0.5 * 30 = 15 frames. The time below is compared to
    // within four units in the last place, so a clock that drifted while adding up steps would
    // fail.
    EXPECT_EQ(state["frame"], 15);
    EXPECT_DOUBLE_EQ(state["time"].get<double>(), 0.5);
    EXPECT_EQ(state["errors"], 0);
}

// Both runs use the same GameProcess and therefore the same data directory, so the second starts
// with whatever the first left there. Only the log and state files have names of their own.
TEST(GameBinary, SameSeedAndInputGiveTheSameLogAndState) {
    GameProcess game;
    game.write("input.txt", "at 0.1 tap 10 10\nat 0.2 drag 0 0 100 0 0.3\nat 0.4 key down A\n");
    std::vector<std::string> outputs;
    for (const char* name : {"a", "b"}) {
        std::string log = game.file(std::string(name) + ".log");
        std::string state = game.file(std::string(name) + ".json");
        auto run =
            game.run(game.base() + std::vector<std::string>{"--seconds", "1", "--seed", "7",
                                                            "--input", game.file("input.txt"),
                                                            "--log", log, "--state", state});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        outputs.push_back(app_test::readOrEmpty(log) + "\n----\n" + app_test::readOrEmpty(state));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_THAT(outputs[0], HasSubstr("Input line 2 at 0.200 s: drag 0 0 100 0 0.3"));
}

// The exit codes tell two kinds of failure apart: 2 for a script that cannot be read, and 1 for a
// run that fails on an expectation, a click or its first scene.
TEST(GameBinary, ScriptAndRunFailuresExitWithTheReason) {
    struct Case {
        std::string script;
        std::vector<std::string> extra;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"at 0 tap 1 1\nat 0.1 tap 1\n", {}, 2, "input.txt:2: expected Y, but the line ends here"},
        {"at 0.2 expect scene Menu\n",
         {},
         1,
         "input.txt:1: expect scene Menu (at 0.200 s) failed: scene is \"app_tiny\", expected "
         "\"Menu\""},
        {"at 0.1 click Start\n", {}, 1, "no active object is named 'Start'"},
        {"at 0.1 expect scene app_tiny\n",
         {"--scene", "NoSuchScene"},
         1,
         "the first scene 'NoSuchScene' did not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameProcess game;
        game.write("input.txt", c.script);
        // The extra arguments go last. The NoSuchScene case depends on this: base() already passes
        // --scene app_tiny, and the later --scene has to win.
        auto run = game.run(game.base() +
                            std::vector<std::string>{"--input", game.file("input.txt")} + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

TEST(GameBinary, AScriptedRunWithoutALengthEndsAfterItsLastEvent) {
    GameProcess game;
    game.write("input.txt", "at 0.25 expect scene app_tiny\n");
    auto run = game.run(game.base() + std::vector<std::string>{"--input", game.file("input.txt"),
                                                               "--state", game.file("s.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto state = nlohmann::json::parse(app_test::readOrEmpty(game.file("s.json")));
    // No --fps is given, so the count rests on the default rate: 15 frames for 0.25 seconds works
    // out at 60 frames per second. A change of that default changes this number.
    EXPECT_EQ(state["frame"], 15);
}

TEST(GameBinary, BadArgumentsExitTwoWithAMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Messages are matched as substrings, so a row may quote just the start of one. The
    // --screenshot row relies on the --headless that base() supplies, and the --content row on a
    // repeated option replacing the earlier one.
    const std::vector<Case> cases = {
        {{"--fps", "0"}, "--fps needs a whole number of frames per second from 1 to 1000, got '0'"},
        {{"--fps"}, "--fps needs a whole number"},
        {{"--screen", "1280"}, "--screen needs a size WIDTHxHEIGHT in pixels"},
        {{"--screen", "0x720"}, "--screen needs a size WIDTHxHEIGHT"},
        {{"--seconds", "-1"}, "--seconds needs a length of game time in seconds"},
        {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        {{"--frames", "1.5"}, "--frames needs a whole number of frames"},
        {{"--seed", "-3"}, "--seed needs a whole number of 0 or more, got '-3'"},
        {{"--vsync", "maybe"}, "--vsync needs on or off, got 'maybe'"},
        {{"--window", "big"}, "--window needs a size"},
        {{"--at", "2"}, "--at sets the time of a --screenshot"},
        {{"--screenshot", "x.png"}, "--screenshot needs a window, and --headless draws nothing"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--content", "/nonexistent/content"}, "no content folder at /nonexistent/content"},
        {{"--input", "/nonexistent/input.txt"}, "/nonexistent/input.txt: no such input script"},
        {{"--log", "/nonexistent/dir/log.txt"},
         "cannot write the log file /nonexistent/dir/log.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameProcess game;
        // Each row is appended to arguments that work by themselves, so the row is what causes the
        // failure. Being last also leaves a lone "--fps" with no value after it.
        auto run = game.run(game.base() + c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

} // namespace

namespace {

TEST(GameBinary, VersionPrintsTheGamesVersionAndRunsNothing) {
    GameProcess game;
    // base() is left out on purpose of the check: the option has to succeed with no content
    // folder, scene or data directory named. The text after "afterhours " is not pinned, so a new
    // version number does not break the test.
    auto run = game.run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, testing::StartsWith("afterhours "));
}

} // namespace
