/*
 * Plays position tweens through scripted steps and checks where the object stands, whether the
 * tween is running and how often it reports its end. Each step either starts a direction or lets
 * time pass, and the checks follow at once. Starting a tween does not move the object by itself;
 * the position changes as frames run.
 */
#include "platform/ui/position_tween.hpp"
#include "ui_fixture.hpp"

#include <string>
#include <vector>

namespace {

class PositionTweenTest : public ui_testing::UiTest {};

// Unless a case says otherwise, the tween runs from x 0 to 100 in one second, while the panel is
// placed at 7. An x of 7 therefore means that the tween has not written a position yet.
TEST_F(PositionTweenTest, PlaysForwardAndBackFromWhereItStands) {
    struct Step {
        char action; // f: play forward, r: play reverse, w: wait `seconds`
        double seconds;
        float x; // expected afterwards
        bool playing;
    };
    struct TweenCase {
        const char* what;
        nlohmann::json fields;
        std::vector<Step> steps;
        int finished;
    };
    // Disabled in content, so nothing plays until a step calls playForward() or playReverse().
    const nlohmann::json waiting = {{"enabled", false}};
    // Reversing at x 50 leaves half the way, so it takes 0.5 seconds: 25 after a quarter, 0 after
    // a half. With a delay of 0.5, waiting 0.25 and then 0.5 leaves 0.25 seconds of play, hence
    // 25. Easing at a quarter of the time gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, hence 15.625
    // where a straight line would give 25.
    const std::vector<TweenCase> cases = {
        {"forward to the end",
         waiting,
         {{'w', 0.5, 7, false}, {'f', 0, 7, true}, {'w', 0.5, 50, true}, {'w', 0.5, 100, false}},
         1},
        {"reverse half-way goes back over half the time",
         waiting,
         {{'f', 0, 7, true},
          {'w', 0.5, 50, true},
          {'r', 0, 50, true},
          {'w', 0.25, 25, true},
          {'w', 0.25, 0, false},
          {'w', 0.5, 0, false}},
         1},
        {"forward again at the end finishes at once",
         waiting,
         {{'f', 0, 7, true}, {'w', 1.0, 100, false}, {'f', 0, 100, true}, {'w', 0.1, 100, false}},
         2},
        {"start delay",
         {{"enabled", false}, {"startDelay", 0.5}},
         {{'f', 0, 7, true}, {'w', 0.25, 7, true}, {'w', 0.5, 25, true}, {'w', 0.75, 100, false}},
         1},
        {"enabled from content plays by itself",
         nlohmann::json::object(),
         {{'w', 0.5, 50, true}, {'w', 0.5, 100, false}},
         1},
        {"ease in and out",
         {{"enabled", false}, {"curve", "EaseInOut"}},
         {{'f', 0, 7, true}, {'w', 0.25, 15.625f, true}, {'w', 0.25, 50, true}},
         0},
        {"no duration jumps",
         {{"enabled", false}, {"duration", 0}},
         {{'f', 0, 7, true}, {'w', 1.0 / 60, 100, false}},
         1},
    };
    for (const TweenCase& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json tween = c.fields;
        // Merged over the case's fields, so a case lists only what differs, such as the delay or
        // the curve.
        tween.update({{"type", "PositionTween"}, {"from", {0, 0, 0}}, {"to", {100, 0, 0}}});
        auto& object = build({{"name", "Panel"}, {"position", {7, 0, 0}}, {"components", {tween}}});
        auto* panel = object.getComponent<engine::PositionTween>();
        int finished = 0;
        panel->onFinished.subscribe([&] { ++finished; });
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.action == 'f') {
                panel->playForward();
            } else if (step.action == 'r') {
                panel->playReverse();
            } else {
                runSeconds(step.seconds);
            }
            // The tolerance absorbs small errors from adding up frame times.
            EXPECT_NEAR(object.transform().localPosition().x, step.x, 0.05f);
            EXPECT_EQ(panel->isPlaying(), step.playing);
        }
        EXPECT_EQ(finished, c.finished);
        // The next case builds another "Panel", so this one is removed first. The frame runs while
        // the counter still exists, because the listener refers to it.
        runtime.world().destroy(object);
        runFrames(1);
    }
}

// Time spent inactive does not count. After a full second the object has not moved, and half a
// second after activation it is at 5, not at the end value 10.
TEST_F(PositionTweenTest, ATweenOnAnInactiveObjectStartsWhenTheObjectBecomesActive) {
    auto& object = build({{"name", "Panel"},
                          {"active", false},
                          {"components",
                           {{{"type", "PositionTween"},
                             {"enabled", false},
                             {"from", {0, 0, 0}},
                             {"to", {0, 10, 0}}}}}});
    auto* panel = object.getComponent<engine::PositionTween>();
    panel->playForward();
    runSeconds(1);
    EXPECT_EQ(object.transform().localPosition().y, 0);
    object.setActive(true);
    runSeconds(0.5);
    EXPECT_NEAR(object.transform().localPosition().y, 5, 0.01f);
}

} // namespace
