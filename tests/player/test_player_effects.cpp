/*
 * Checks the effects that move or blur the view: the shake, the blur switch, the blur ramp and the
 * breathing nod. The blur switch acts at once, while the others are started by one call and then
 * advance with the frames the test runs. Their results are therefore checked as frame counts or
 * with a small tolerance, except for the places where the view or the size must come to rest
 * exactly.
 */
#include "story/apt_scenario.hpp"
#include "viewer_fixture.hpp"

#include <cmath>

namespace player_tests {
namespace {

// The ramp moves in whole frames, so its end may be off by one step: for 0 to 3 that is 3 x 1/60 =
// 0.05.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(PlayerViewTest, AShakeMovesTheViewerAndPutsItBackExactly) {
    const engine::Vec3 start{1.5f, 0.25f, -2};
    view().setPosition(start);
    viewer->ShakePlayer(0.1f);
    int movedFrames = 0;
    // Twelve frames are 0.2 seconds, twice the shake, so the later ones see the view at rest. 0.1
    // x 60 gives six moved frames, with one to spare either way.
    for (int frame = 0; frame < 12; ++frame) {
        runFrames(1);
        if (view().position() != start) {
            ++movedFrames;
        }
    }
    EXPECT_GE(movedFrames, 5);
    EXPECT_LE(movedFrames, 7) << "about six frames at 60 per second";
    EXPECT_EQ(view().position(), start);
}

TEST_F(PlayerViewTest, TwoShakesAtOnceEndWhereTheLastEndingOneStarted) {
    const engine::Vec3 start{0, 1, 0};
    view().setPosition(start);
    viewer->ShakePlayer(0.3f);
    // Three frames are 0.05 seconds, so the second shake runs from about 0.05 to 0.1 while the
    // first lasts until 0.3. The first one ends last and puts back the true start.
    runFrames(3);
    viewer->ShakePlayer(0.05f); // starts off the first one's offsets and ends first
    runFrames(30);
    EXPECT_EQ(view().position(), start);
}

struct BlurCase {
    float size;
    bool on;
};

TEST_F(PlayerViewTest, BlurSwitchesOnlyForPositiveSizes) {
    // The order counts: 0 and -1 follow a size that switched the blur on, so they must switch it
    // off, and 0.5 must bring it back.
    for (BlurCase c :
         {BlurCase{2, true}, BlurCase{0, false}, BlurCase{-1, false}, BlurCase{0.5f, true}}) {
        viewer->Blur(c.size);
        EXPECT_EQ(blur().enabled(), c.on) << c.size;
        if (c.on) {
            EXPECT_FLOAT_EQ(blur().blurSize, c.size);
        }
    }
}

// The ramp's elapsed time is not divided by its duration: the size moves by (to - from) per
// second and ends near from + duration x (to - from).
struct RampCase {
    float from, to, duration;
    // For 0 to 3 over 2 seconds: 0 + 2 x 3 = 6, past the target of 3.
    float sizeAtEnd;
};

TEST_F(PlayerViewTest, ABlurRampMovesByItsDifferencePerSecondAndHoldsTheScenario) {
    engine::SceneObject& scenarioObject = makeObject("Scenario");
    AptScenario& scenario = scenarioObject.addComponent<AptScenario>();
    viewer->scenario = engine::Ref<AptScenario>(&scenario);
    for (RampCase c : {RampCase{0, 3, 1, 3}, RampCase{0, 3, 2, 6}, RampCase{4, 2, 1, 2}}) {
        // Set anew for each ramp, since the one before left NONE behind and the check below would
        // pass by itself.
        scenario.currentState = AptScenario::eState::WAIT_FOR_START;
        viewer->SlowBlur(c.from, c.to, c.duration);
        runFrames(1);
        EXPECT_EQ(scenario.currentState, AptScenario::eState::NONE);
        runSeconds(c.duration + 0.1);
        EXPECT_TRUE(blur().enabled());
        EXPECT_NEAR(blur().blurSize, c.sizeAtEnd, std::abs(c.to - c.from) * kFrame * 1.01f)
            << c.from << " to " << c.to << " over " << c.duration;
        const float settled = blur().blurSize;
        runSeconds(0.5);
        EXPECT_EQ(blur().blurSize, settled) << "the ramp has ended";
    }
    EXPECT_FALSE(anyLineContains(log, "NONE")) << "holding the state logs no state changes";
}

TEST_F(PlayerViewTest, BreathingNodsWhileIdleAndHoldsStillWithoutControl) {
    view().setLocalEuler({10, 200, 0});
    viewer->BreathPlayer();
    EXPECT_FLOAT_EQ(viewer->minimum, 10);
    EXPECT_FLOAT_EQ(viewer->maximum, 10.8f);

    runSeconds(1);
    // The nod covers 0.8 degrees in about two seconds, so one second brings 10 + 0.4.
    EXPECT_NEAR(view().euler().pitch, 10.4f, 0.02f) << "halfway down after one second";
    EXPECT_NEAR(view().euler().heading, 200, 1e-3);
    runSeconds(1.1);
    EXPECT_FLOAT_EQ(viewer->minimum, 10.8f) << "the bounds swap at the bottom";

    viewer->isAlive = false;
    const float held = view().euler().pitch;
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(view().euler().pitch, held);
    // At a pitch of 0 the check above could not tell holding still from a reset to 0.
    EXPECT_NE(held, 0);
}

TEST_F(PlayerViewTest, ADragRestartsTheBreathFromTheNewPitch) {
    view().setLocalEuler({10, 0, 0});
    viewer->BreathPlayer();
    runFrames(10);
    controller->SetCurrentState(InputController::eState::DRAG);
    view().setLocalEuler({30, 0, 0});
    runFrames(1);
    // The bounds are taken again from the pitch the drag left: 30 and 30 + 0.8, not the 10 and
    // 10.8 of the first start.
    EXPECT_NEAR(viewer->minimum, 30, 1e-3);
    EXPECT_NEAR(viewer->maximum, 30.8f, 1e-3);
}

} // namespace
} // namespace player_tests
