/*
 * Plays short input scripts against a headless runtime and compares the touches and failures that
 * come out with fixed expectations. A script is parsed, the player acts on the lines that are due
 * just before each frame, and a journal component notes what the ticks of that frame see. Scripts
 * use seconds while expectations use frame numbers, at 60 frames a second. Failures gather in the
 * player, which the tests read after the run.
 */
#include "platform/harness/script_player.hpp"

#include "support/engine_fixture.hpp"

#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Notes the touches that each frame's ticks see, as "frame:id:phase:x,y".
class TouchJournal : public engine::Behaviour {
public:
    std::vector<std::string> seen;

    void tick() override {
        for (const engine::Touch& touch : runtime().input().touches) {
            // Indexed by the numeric value of the touch phase, so the order here must match the
            // order of the enum.
            static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            char entry[96];
            std::snprintf(entry, sizeof entry, "%llu:%d:%s:%g,%g",
                          static_cast<unsigned long long>(frameCount()), touch.fingerId,
                          phases[static_cast<int>(touch.phase)], touch.position.x,
                          touch.position.y);
            seen.emplace_back(entry);
        }
    }
};

class ScriptPlayerTest : public testing_support::EngineTest {
public:
    ScriptPlayerTest() : journal(makeObject("Journal").addComponent<TouchJournal>()) {}

    engine::ScriptPlayer play(const std::string& script, int frames) {
        engine::ScriptPlayer player(engine::InputScript::parse(script, "test.script"));
        const float step = 1.0f / 60.0f;
        for (int i = 0; i < frames; ++i) {
            // The player gets the time this frame will reach, not the current one, and goes first
            // so that the ticks of the same frame see its touches.
            player.beforeFrame(runtime, runtime.clock().time + step);
            runtime.runFrame(step);
        }
        // Without this call, a check timed after the last frame would go unreported.
        player.finish(runtime.clock().time);
        return player;
    }

    TouchJournal& journal;
};

TEST_F(ScriptPlayerTest, TapGoesDownInTheFrameThatReachesItsTimeAndUpInTheNext) {
    // 0.05 s is reached by frame 3 at 60 frames per second.
    auto player = play("at 0.05 tap 100 200\nat 0.05 tap 300 400\n", 6);
    EXPECT_THAT(journal.seen, ElementsAre("3:0:began:100,200", "3:1:began:300,400",
                                          "4:0:ended:100,200", "4:1:ended:300,400"));
    EXPECT_TRUE(player.failures().empty());
    EXPECT_TRUE(player.done());
}

TEST_F(ScriptPlayerTest, DragMovesEveryFrameOverItsDurationThenLiftsAtTheEnd) {
    play("at 0 drag 0 0 30 60 0.05\n", 6);
    // 0.05 s is three frames, so each move covers a third of the way: 10,20 of 30,60. The lift
    // takes a frame of its own.
    EXPECT_THAT(journal.seen, ElementsAre("1:0:began:0,0", "2:0:moved:10,20", "3:0:moved:20,40",
                                          "4:0:moved:30,60", "5:0:ended:30,60"));
}

TEST_F(ScriptPlayerTest, RawTouchesKeepTheirIdsAndScriptedTapsTakeAFreeOne) {
    play("at 0 touch down 0 5 5\nat 0 tap 50 50\nat 0.02 touch up 0 6 6\n", 3);
    // Id 0 is held by the raw touch, so the tap gets 1. Frame 1 ends at 0.017 s and frame 2 at
    // 0.033 s, so the touch up at 0.02 falls in frame 2.
    EXPECT_THAT(journal.seen, ElementsAre("1:0:began:5,5", "1:1:began:50,50", "2:0:ended:6,6",
                                          "2:1:ended:50,50"));
}

TEST_F(ScriptPlayerTest, ExpectSeesTheStateBeforeTheFrameThatReachesItsTime) {
    // Frame 30 is the first to reach 0.5 s, so the check sees the state after frame 29.
    auto player = play("at 0.5 expect frame 29\nat 0.5 expect frame 30\n", 40);
    ASSERT_EQ(player.failures().size(), 1u);
    EXPECT_EQ(player.failures()[0],
              "test.script:2: expect frame 30 (at 0.500 s) failed: frame is 29, expected 30");
    EXPECT_THAT(log.lines().back().text, HasSubstr("Input failure: test.script:2"));
}

TEST_F(ScriptPlayerTest, FailuresNameTheMissingKeyTheMissingObjectAndChecksNeverReached) {
    auto player = play("at 0 expect nosuchkey 1\n"
                       "at 0 click Nowhere\n"
                       "at 0 look-at Nowhere\n"
                       "at 0 tap-object Nowhere\n"
                       "at 9 expect frame 1\n",
                       3);
    // Three frames end at 0.050 s, so the line at 9 s fails in finish, after the four that were
    // due at once.
    ASSERT_EQ(player.failures().size(), 5u);
    EXPECT_THAT(player.failures()[0], HasSubstr(":1: expect nosuchkey 1 (at 0.000 s) failed: the "
                                                "state dump has no key 'nosuchkey' (it has "));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_THAT(player.failures()[i], HasSubstr("no active object is named 'Nowhere'"));
    }
    EXPECT_THAT(player.failures()[4], HasSubstr(":5: expect frame 1 (at 9.000 s) failed: the run "
                                                "ended at 0.050 s, before this check"));
}

} // namespace
