// The player view in the game binary, driven by an input script on a small test scene.

#include "../app/game_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// The drag turns the view by about 11 degrees to the left, where the painting hangs; a tap on
// the centre of the screen then reaches it, and its dispatch takes control away.
constexpr char kDrag[] = "at 0.5 drag 640 360 900 360 0.5\n"
                         "at 1.2 expect view.yaw 348.655\n"
                         "at 1.2 expect view.pitch 0\n";
constexpr char kTaps[] = "at 1.3 tap 100 100\n" // nothing there
                         "at 1.5 expect control true\n"
                         "at 1.6 tap 640 360\n";

struct ScriptCase {
    const char* title;
    std::string script;
    bool controlAtEnd;
    double yawAtEnd;
};

class PlayerScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(PlayerScript, ADragTurnsTheViewAndATapOnAColliderDispatchesToItsObject) {
    app_test::GameProcess game;
    game.write("input.txt", GetParam().script);
    std::vector<std::string> arguments = game.base("player_view");
    for (const char* extra : {"--seconds", "2", "--strict", "--input"}) {
        arguments.push_back(extra);
    }
    arguments.push_back(game.file("input.txt"));
    arguments.push_back("--state");
    arguments.push_back(game.file("state.json"));
    const app_test::GameRun run = game.run(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;

    const nlohmann::json state =
        nlohmann::json::parse(app_test::readOrEmpty(game.file("state.json")));
    EXPECT_EQ(state["control"], GetParam().controlAtEnd);
    EXPECT_NEAR(state["view"]["yaw"].get<double>(), GetParam().yawAtEnd, 0.01);
    EXPECT_EQ(state["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlayerScript,
    testing::Values(ScriptCase{"DragThenTap", std::string(kDrag) + kTaps, false, 348.655},
                    ScriptCase{"TapWithoutTheDragMissesThePainting", kTaps, true, 0},
                    // The harness's own aim: a plain collider takes the tap and changes nothing.
                    ScriptCase{"TapObjectOnAPlainCollider", "at 0.5 tap-object Shelf\n", true, 90},
                    ScriptCase{"TapObjectOnThePainting", "at 0.5 tap-object Painting\n", false,
                               348.7}),
    [](const auto& info) { return std::string(info.param.title); });

} // namespace
