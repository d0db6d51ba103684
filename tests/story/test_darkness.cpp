/*
 * Checks the black overlay over the screen and the room lamps that make it flicker. The base
 * fixture puts one overlay in the world and runs a frame; the tests then start a fade, a flicker
 * or a stop on it, run frames or seconds and read the alpha back through darkness(). Some calls go
 * through the fixture's reference and others through Instance(), and both must reach the same
 * object. The lamp tests build rooms from data and watch the same overlay, so a lamp's delay, its
 * cancelling and its single flicker show up as changes of that one alpha.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/overlay_fixture.hpp"
#include "../support/engine_fixture.hpp"
#include "story/darkness_screen_effect.hpp"
#include "world/dark_manager.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One step of the clock. Changes land on frame boundaries, so the tolerances below are often
// fractions or multiples of it.
constexpr float kFrame = 1.0f / 60.0f;

class DarknessTest : public testing_support::EngineTest {
protected:
    DarknessTest() : overlay(makeOverlay(runtime)) {
        runFrames(1); // so that the frame time is that of a running game
    }

    // The darkness after each of `frames` frames.
    std::vector<float> darknessOverFrames(int frames) {
        std::vector<float> values;
        // Each value is read after its frame has run, so index i holds the darkness after i + 1
        // frames and the state before the first frame is not in the list.
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            values.push_back(overlay.darkness());
        }
        return values;
    }

    // Bound once, in the constructor. A test that destroys the overlay must use Instance() from
    // then on, because this reference does not follow to a later one.
    DarcScreenEffect& overlay;
};

TEST_F(DarknessTest, SetDarcScreenMakesTheImageBlackWithThatAlphaAtOnce) {
    EXPECT_EQ(DarcScreenEffect::Instance().get(), &overlay);
    DarcScreenEffect::Instance()->SetDarcScreen(0.4f);
    EXPECT_EQ(overlay.image->color, (engine::Color{0, 0, 0, 0.4f}));
    EXPECT_FLOAT_EQ(DarcScreenEffect::Instance()->darkness(), 0.4f);
}

using OverlayContentTest = testing_support::EngineTest;

// Built on the plain engine fixture, because DarknessTest would already have put a complete
// overlay into the world.
TEST_F(OverlayContentTest, AnOverlayWithoutImageDoesNothing) {
    DarcScreenEffect& bare = makeObject("DarkScreen").addComponent<DarcScreenEffect>();
    EXPECT_FALSE(bare.image);
    bare.SetDarcScreen(1);
    bare.FadeOut(0.5f, 0, 1);
    runSeconds(1);
    // Reads 0 although 1 was set directly and a half-second fade to 1 had twice its time to
    // finish.
    EXPECT_EQ(bare.darkness(), 0);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(DarknessTest, AFadeStepsOncePerFrameFromTheFrameAfterItsStart) {
    overlay.SetDarcScreen(0);
    overlay.FadeOut(1, 0, 1);
    EXPECT_EQ(overlay.darkness(), 0) << "the first change comes one frame later";

    const std::vector<float> values = darknessOverFrames(70);
    EXPECT_NEAR(values[0], kFrame, 1e-4);
    // Index 29 is the 30th frame, and 30 / 60 of a one-second fade from 0 to 1 is 0.5.
    EXPECT_NEAR(values[29], 0.5f, 1e-3);
    // Stops after the first value that reaches 1, since the steps after the end of the fade are 0
    // and not one frame's worth.
    for (size_t i = 1; i < values.size() && values[i - 1] < 1; ++i) {
        EXPECT_NEAR(values[i] - values[i - 1], kFrame, 1e-4) << "frame " << i;
    }
    EXPECT_GE(values.back(), 1.0f);
    // The last step is not cut off at the target, so the end value may lie up to one step past it.
    EXPECT_LE(values.back(), 1.0f + kFrame + 1e-4);
    // Index 62 is 63 frames, or 1.05 s, after the start; from there to the 70th frame the value
    // must be exactly the same.
    EXPECT_EQ(values[62], values.back()) << "the fade has ended";
}

struct FadeCase {
    const char* title;
    float duration, from, to;
    std::optional<double> stopAfter; // seconds after the start
    float expected;
    float tolerance;
};

TEST_F(DarknessTest, FadesEndWhereTheyShould) {
    // A two-second fade moves by half of kFrame per frame, so the first case accepts an end from 0
    // down to one such step below it. The second stops at 1 - 2/7, about 0.714. The last two must
    // leave the 0.5 set beforehand exactly as it was, hence their zero tolerance.
    const std::vector<FadeCase> cases = {
        {"fade in to transparent", 2, 1, 0, std::nullopt, -kFrame / 4, kFrame / 4},
        {"stopped two seconds into seven", 7, 1, 0, 2.0, 1 - 2.0f / 7, 0.01f},
        {"no duration changes nothing", 0, 0, 1, std::nullopt, 0.5f, 0},
        {"negative duration changes nothing", -1, 0, 1, std::nullopt, 0.5f, 0},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.title);
        // 0.5 is neither the start nor the end of a case, so a fade that wrongly ran, or jumped to
        // its end, would be seen.
        overlay.SetDarcScreen(0.5f);
        overlay.FadeOut(c.duration, c.from, c.to);
        if (c.stopAfter) {
            runSeconds(*c.stopAfter);
            DarcScreenEffect::Instance()->StopAll();
        }
        // Longer than the longest fade of 7 s: one that was not stopped would have arrived by now.
        runSeconds(8);
        EXPECT_NEAR(overlay.darkness(), c.expected, c.tolerance);
    }
}

TEST_F(DarknessTest, ANewFadeReplacesTheRunningOne) {
    overlay.FadeOut(1, 0, 1);
    runSeconds(0.5);
    overlay.FadeOut(1, 1, 0);
    runSeconds(0.5);
    // The second fade is halfway down here. The first, had it gone on, would be arriving at 1.
    EXPECT_NEAR(overlay.darkness(), 0.5f, 0.02f);
    runSeconds(1);
    EXPECT_LE(overlay.darkness(), 0.0f);
}

TEST_F(DarknessTest, AFlickerJumpsEverySixtyToHundredTenMillisecondsAndEndsTransparent) {
    overlay.SetDarcScreen(0);
    auto* sound = overlay.object().getComponent<engine::AudioSource>();
    overlay.StartBlinking(2);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->playGeneration(), 1u);
    std::vector<int> changeFrames;
    float last = overlay.darkness();
    // 180 frames are 3 s, enough for the 2 s flicker and its last wait.
    for (int frame = 1; frame <= 180; ++frame) {
        runFrames(1);
        float now = overlay.darkness();
        if (now != last) {
            changeFrames.push_back(frame);
            EXPECT_GE(now, 0.0f);
            EXPECT_LE(now, 0.8f);
        }
        last = now;
    }
    EXPECT_EQ(overlay.darkness(), 0.0f);
    // The last random value and the final 0 fall in the same frame, so one value is never seen.
    const int values = static_cast<int>(changeFrames.size());
    // Waits of at most 0.11 s need 19 to fill 2 s (18 make only 1.98), and one value may go
    // unseen. Waits of at least 0.06 s fill it with 34 at the latest, which gives the upper bound.
    EXPECT_GE(values, 19 - 1);
    EXPECT_LE(values, 34);
    for (size_t i = 1; i < changeFrames.size(); ++i) {
        const int gap = changeFrames[i] - changeFrames[i - 1];
        EXPECT_GE(gap, 4) << "0.06 s is the fourth frame at 60 per second";
        // 0.11 s is 6.6 frames, so a single wait ends by the seventh frame.
        EXPECT_LE(gap, 7 * 2) << "at most two waits between two values we can see";
    }
    EXPECT_GE(overlay.deltaTime, 2.0f);
    // The flicker may run past its 2 s, but by less than one longest wait.
    EXPECT_LT(overlay.deltaTime, 2.11f);
    EXPECT_EQ(sound->playGeneration(), 1u) << "the sound starts once";
    EXPECT_TRUE(sound->isPlaying()) << "and is not stopped by the flicker";
}

TEST_F(DarknessTest, StopAllLeavesAFlickerWhereItStands) {
    overlay.StartBlinking(5);
    runSeconds(1);
    DarcScreenEffect::Instance()->StopAll();
    const float stopped = overlay.darkness();
    runSeconds(1);
    // Compared exactly: stopping freezes the current alpha and does not clear it. Three of the
    // five seconds were still to come, so a flicker left running would have moved it.
    EXPECT_EQ(overlay.darkness(), stopped);
}

TEST_F(DarknessTest, ASecondOverlayRemovesItself) {
    DarcScreenEffect& second = makeOverlay(runtime);
    // The plain reference dangles once the frame below has removed the object; the Ref turns false
    // instead.
    engine::Ref<engine::SceneObject> secondObject(&second.object());
    runFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(DarcScreenEffect::Instance().get(), &overlay);
}

TEST_F(DarknessTest, AnOverlayThatIsGoneIsQuietlyAbsent) {
    runtime.world().destroy(overlay.object());
    runFrames(1);
    EXPECT_FALSE(DarcScreenEffect::Instance());
    log.clear();
    // With no overlay, Instance() can still be called through. Setting the alpha logs nothing,
    // while the three calls after it leave three messages between them and no error.
    DarcScreenEffect::Instance()->SetDarcScreen(1);
    EXPECT_TRUE(log.lines().empty());
    DarcScreenEffect::Instance()->StopAll();
    DarcScreenEffect::Instance()->FadeOut(1, 0, 1);
    DarcScreenEffect::Instance()->StartBlinking(1);
    EXPECT_EQ(log.count("Coroutines can't be stopped."), 3);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);

    // A later overlay takes the place of the destroyed one.
    DarcScreenEffect& next = makeOverlay(runtime);
    EXPECT_EQ(DarcScreenEffect::Instance().get(), &next);
}

class DarkManagerTest : public DarknessTest {
protected:
    engine::SceneObject& makeRoom(int percentGoodLamp, float duration = 1) {
        return build({{"name", "apt_1"},
                      {"components",
                       {{{"type", "DarkManager"},
                         {"percentGoodLamp", percentGoodLamp},
                         {"duration", duration}}}}});
    }
};

TEST_F(DarkManagerTest, TheChanceOfAGoodLampIsDrawnOncePerRoomInstance) {
    struct ChanceCase {
        int percentGoodLamp;
        int minFlickering, maxFlickering; // of 400 rooms
    };
    // Percentages beyond 0 and 100 act like the nearer end. For 30, 70% of 400 rooms is 280 on
    // average with a standard deviation of about 9, so 250 to 310 leaves room for more than three
    // deviations.
    for (const ChanceCase& c : std::vector<ChanceCase>{
             {100, 0, 0}, {150, 0, 0}, {0, 400, 400}, {-5, 400, 400}, {30, 250, 310}}) {
        SCOPED_TRACE(c.percentGoodLamp);
        int flickering = 0;
        for (int i = 0; i < 400; ++i) {
            DarkManager* lamp = makeRoom(c.percentGoodLamp).getComponent<DarkManager>();
            // Read before a frame has run, so both the draw and the delay must be made while the
            // room is being built.
            if (lamp->blinking) {
                ++flickering;
                EXPECT_GE(lamp->delay, 1.0f);
                EXPECT_LE(lamp->delay, 10.0f);
            }
            runtime.world().destroy(lamp->object());
        }
        runFrames(1);
        EXPECT_GE(flickering, c.minFlickering);
        EXPECT_LE(flickering, c.maxFlickering);
    }
}

TEST_F(DarkManagerTest, ABadLampFlickersOnceAfterItsDelay) {
    overlay.SetDarcScreen(0);
    DarkManager* lamp = makeRoom(0, 1).getComponent<DarkManager>();
    const double start = runtime.clock().time;
    double firstChange = -1;
    // 15 s outlasts the longest delay of 10 s plus the first wait, and the bound keeps a missing
    // flicker from looping forever.
    while (runtime.clock().time < start + 15 && firstChange < 0) {
        runFrames(1);
        if (overlay.darkness() != 0) {
            firstChange = runtime.clock().time - start;
        }
    }
    ASSERT_GE(firstChange, 0) << "no flicker came";
    EXPECT_GE(firstChange, lamp->delay + 0.06);
    // The delay and the first wait of 0.06 to 0.11 s can each end up to a frame late, hence two
    // frames of slack.
    EXPECT_LE(firstChange, lamp->delay + 0.11 + 2 * kFrame);
    runSeconds(2);
    EXPECT_EQ(overlay.darkness(), 0);
    runSeconds(10);
    EXPECT_EQ(overlay.darkness(), 0) << "only once";
}

TEST_F(DarkManagerTest, LeavingTheRoomCancelsItsFlickerAndStopsTheOverlay) {
    overlay.SetDarcScreen(1);
    engine::SceneObject& room = makeRoom(0);
    overlay.FadeOut(4, 1, 0);
    // Shorter than the smallest delay of 1 s, so the darkness up to here comes from the fade
    // alone.
    runSeconds(0.5);
    room.getComponent<DarkManager>()->StopBlinking();
    const float stopped = overlay.darkness();
    runtime.world().destroy(room);
    // Outlasts both the rest of the fade and the longest possible delay, so either one still alive
    // would have changed the value.
    runSeconds(12);
    EXPECT_EQ(overlay.darkness(), stopped) << "the fade stopped and no flicker came";

    // A good lamp has nothing to stop: someone else's fade goes on when its room goes.
    engine::SceneObject& goodRoom = makeRoom(100);
    overlay.FadeOut(1, 1, 0);
    runtime.world().destroy(goodRoom);
    runSeconds(2);
    EXPECT_LE(overlay.darkness(), 0.0f);
}

} // namespace
