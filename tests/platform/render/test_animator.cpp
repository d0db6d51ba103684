/*
 * Drives an animator frame by frame and compares the object's transform with values worked out
 * from the motion's keys. Setting a bool parameter to the value a motion waits for starts it; the
 * following frames then move the transform between keys. The tests cover looping, relative keys,
 * pausing by disabling, ending early, and who owns the transform once a motion has finished. With
 * frames of 0.25 s, a one second motion takes four.
 */
#include "platform/render/animator.hpp"
#include "support/engine_fixture.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::Vec3;

// Frames of 1/4 s keep every key time exact.
constexpr float kStep = 0.25f;

// Moves x from 0 to 2 in one second, so each frame of kStep adds 0.5. By default it starts when
// isOpen becomes true.
engine::Motion slide(std::string parameter = "isOpen", bool when = true) {
    engine::Motion m;
    m.name = "slide";
    m.parameter = std::move(parameter);
    m.when = when;
    m.position = {{0, {0, 0, 0}}, {1, {2, 0, 0}}};
    return m;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    Animator& addAnimator(std::vector<engine::Motion> motions) {
        engine::SceneObject& object = makeObject("Panel");
        Animator& animator = object.addComponent<Animator>();
        animator.motions = std::move(motions);
        runFrames(1, kStep); // its first frame, so that it ticks from here on
        return animator;
    }
    float x(Animator& a) { return a.object().transform().localPosition().x; }
};

// One run of a motion with two points at which the case may interfere.
struct MotionCase {
    std::string name;
    engine::Motion motion;
    Vec3 startPosition;
    std::function<void(Animator&)> at0; // right after the parameter change
    // Runs right after the second frame, when 0.5 s of the motion have passed.
    std::function<void(Animator&)> at05;
    // The frame numbers must ascend, since the test only ever steps forward.
    std::vector<std::pair<int, Vec3>> positions; // frames after the change, local position
    bool playingAtEnd;
};

TEST_F(AnimatorTest, AParameterChangePlaysTheMotionOverFrames) {
    engine::Motion looping = slide();
    looping.loop = true;
    engine::Motion relative = slide();
    relative.relative = true;
    auto nothing = [](Animator&) {};
    // Absolute keys replace the pose only once a frame has run: frame 0 still shows {5, 5, 5}, and
    // frame 1 shows {0.5, 0, 0}. In the loop, frame 5 stands for 1.25 s, which wraps to 0.25 s and
    // x = 0.5. Relative keys add to the start, so frame 2 gives 1 + 1 = 2. A disabled animator
    // stands still but still counts as playing.
    const std::vector<MotionCase> cases = {
        {"absolute keys, holding the last one",
         slide(),
         {5, 5, 5},
         nothing,
         nothing,
         {{0, {5, 5, 5}}, {1, {0.5f, 0, 0}}, {2, {1, 0, 0}}, {4, {2, 0, 0}}, {6, {2, 0, 0}}},
         false},
        {"a loop starts over",
         looping,
         {},
         nothing,
         nothing,
         {{2, {1, 0, 0}}, {5, {0.5f, 0, 0}}, {7, {1.5f, 0, 0}}},
         true},
        {"relative keys add to the starting pose",
         relative,
         {1, 1, 1},
         nothing,
         nothing,
         {{2, {2, 1, 1}}, {4, {3, 1, 1}}},
         false},
        {"a disabled animator holds and goes on where it was",
         slide(),
         {},
         nothing,
         [](Animator& a) { a.setEnabled(false); },
         {{2, {1, 0, 0}}, {4, {1, 0, 0}}, {6, {1, 0, 0}}},
         true},
        {"setting the other value ends the motion where it is",
         slide(),
         {},
         nothing,
         [](Animator& a) { a.setBool("isOpen", false); },
         {{2, {1, 0, 0}}, {4, {1, 0, 0}}},
         false},
        {"setting the same value again does not restart",
         slide(),
         {},
         nothing,
         [](Animator& a) { a.setBool("isOpen", true); },
         {{3, {1.5f, 0, 0}}},
         true},
        {"another parameter is left alone",
         slide("isShaking"),
         {3, 0, 0},
         nothing,
         nothing,
         {{2, {3, 0, 0}}},
         false},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Animator& animator = addAnimator({c.motion});
        // Placed before the parameter changes, so that this is the pose a relative motion starts
        // from.
        animator.object().transform().setLocalPosition(c.startPosition);
        animator.setBool("isOpen", true);
        c.at0(animator);
        int frame = 0;
        for (const auto& [at, expected] : c.positions) {
            while (frame < at) {
                runFrames(1, kStep);
                ++frame;
                // The hook comes before the check of frame 2, so that row already shows whether
                // disabling or setBool itself moved the object.
                if (frame == 2) {
                    c.at05(animator);
                }
            }
            SCOPED_TRACE("frame " + std::to_string(at));
            Vec3 p = animator.object().transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, expected.x);
            EXPECT_FLOAT_EQ(p.y, expected.y);
            EXPECT_FLOAT_EQ(p.z, expected.z);
        }
        EXPECT_EQ(animator.isPlaying("slide"), c.playingAtEnd);
        // The object leaves with the next frame, so the next case starts with a Panel of its own.
        runtime.world().destroy(animator.object());
        runFrames(1, kStep);
    }
}

// Two frames bring x to 1. The four frames switched off would have carried the motion past its
// end, but only the one after re-enabling counts: 0.75 s gives 1.5.
TEST_F(AnimatorTest, ReEnablingResumesWithoutCountingTheTimeOff) {
    Animator& animator = addAnimator({slide()});
    animator.setBool("isOpen", true);
    runFrames(2, kStep);
    animator.setEnabled(false);
    runFrames(4, kStep);
    animator.setEnabled(true);
    runFrames(1, kStep);
    EXPECT_FLOAT_EQ(x(animator), 1.5f);
}

TEST_F(AnimatorTest, AFinishedMotionLeavesTheTransformToTheGame) {
    Animator& animator = addAnimator({slide()});
    animator.setBool("isOpen", true);
    // Five frames are 1.25 s, one frame past the last key, so the motion has ended.
    runFrames(5, kStep);
    EXPECT_FALSE(animator.isAnimating());
    // A motion that still held its last key would pull x back to 2 in the next frames.
    animator.object().transform().setLocalPosition({9, 9, 9});
    runFrames(2, kStep);
    EXPECT_FLOAT_EQ(x(animator), 9.0f);
}

// Keys are blended as plain numbers: from 3 to -3, half way is 0 and three quarters is -1.5, which
// reads back as 358.5. Were -3 first turned into 357, the half way point would be 180 and the
// shake would become a spin.
TEST_F(AnimatorTest, RotationKeysPassThroughZeroAsWritten) {
    engine::Motion shake;
    shake.name = "shake";
    shake.parameter = "isShaking";
    shake.rotation = {{0, {0, 3, 0}}, {1, {0, -3, 0}}};
    Animator& animator = addAnimator({shake});
    animator.setBool("isShaking", true);
    runFrames(2, kStep);
    EXPECT_NEAR(animator.object().transform().localEuler().heading, 0.0f, 1e-4f);
    runFrames(1, kStep);
    EXPECT_NEAR(animator.object().transform().localEuler().heading, 358.5f, 1e-4f);
}

TEST_F(AnimatorTest, ContentGivesTheMotionsAndAMotionWithoutParameterPlaysWhenEnabled) {
    // The keys of sway are given last first, to provoke the warning below. It names no parameter
    // and so plays without one, while open waits for isOpen.
    engine::SceneObject& object =
        build({{"name", "Wardrobe"},
               {"components",
                {{{"type", "Animator"},
                  {"motions",
                   {{{"name", "sway"},
                     {"loop", true},
                     {"relative", true},
                     {"position",
                      {{{"time", 1}, {"value", {0, 1, 0}}}, {{"time", 0}, {"value", {0, 0, 0}}}}}},
                    {{"name", "open"},
                     {"parameter", "isOpen"},
                     {"rotation", {{{"time", 0}, {"value", {0, 0, 0}}}}}}}}}}}});
    Animator* animator = object.getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_EQ(animator->motions.size(), 2u);
    EXPECT_EQ(animator->motions[1].parameter, "isOpen");
    EXPECT_TRUE(log.contains("Wardrobe.Animator motion 'sway' position: keys are not in time "
                             "order; they are played sorted by time"));
    // No frame has run yet: building the object is enough to start sway.
    EXPECT_TRUE(animator->isPlaying("sway"));
    EXPECT_FALSE(animator->isPlaying("open"));
    runFrames(2, kStep);
    // Half a second between the sorted keys 0 and 1 gives 0.5, added to a start at zero.
    EXPECT_FLOAT_EQ(object.transform().localPosition().y, 0.5f);
    // A parameter nobody has set reads as false, whether or not a motion uses it.
    EXPECT_FALSE(animator->getBool("isOpen"));
    EXPECT_FALSE(animator->getBool("neverSet"));
}

} // namespace
