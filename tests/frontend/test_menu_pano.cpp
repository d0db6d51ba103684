/*
 * Steps the menu's and the ending's moving pictures frame by frame and checks where they stand and
 * which flags they hold. The menu picture drifts at 50 units a second and turns near 3700 on
 * either side, or glides at 2000 a second to a section's point and rests there until told
 * otherwise. The ending picture scrolls left once and stops. Neither is clamped to its target, so
 * the expected positions allow for up to one frame's move beyond it.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "frontend/finel_pano.hpp"
#include "frontend/menu_pano.hpp"
#include "platform/scene/transform.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Both suites are aliases of this class, so they are reported under their own names but share
// these helpers.
class PictureTest : public testing_support::EngineTest {
protected:
    template <class T> T& makePicture(float x) {
        engine::SceneObject& object = makeObject("Picture");
        // Placed before the component is added, so the component never sees the object at another
        // position.
        object.transform().setLocalPosition({x, 0, 0});
        return object.addComponent<T>();
    }
    static float xOf(const engine::Component& c) {
        return c.object().transform().localPosition().x;
    }
};

using MenuPanoTest = PictureTest;

// rightBorder is the direction of the drift: false moves left, true moves right.
struct DriftCase {
    const char* title;
    float startX;
    bool rightBorder;
    int frames;
    float expectedX;
    bool expectedRightBorder;
};

// A step is 50/60, about 0.83. From -3699.5 the left move reaches -3700.33, which turns the flag,
// and the right move follows in the same frame, so the picture ends where it began. At the right
// border the frame only moves right to 3700.33 and turns; the left move waits for the next frame.
TEST_F(MenuPanoTest, TheIdleDriftTurnsAtItsLiteralBorders) {
    const float step = 50 * kFrame;
    const DriftCase cases[] = {
        {"drifts left", 0, false, 60, -50, false},
        {"drifts right once turned", 0, true, 60, 50, true},
        {"the turning frame moves both ways", -3699.5f, false, 1, -3699.5f, true},
        {"then goes right", -3699.5f, false, 3, -3699.5f + 2 * step, true},
        {"turns back at the right border", 3699.5f, true, 1, 3699.5f + step, false},
        {"and drifts left again", 3699.5f, true, 3, 3699.5f - step, false},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(c.title);
        MenuPano& pano = makePicture<MenuPano>(c.startX);
        pano.rightBorderX = 0; // not read by the drift
        pano.leftBorderX = 0;
        pano.rightBorder = c.rightBorder;
        runFrames(c.frames);
        EXPECT_NEAR(xOf(pano), c.expectedX, 1e-2);
        EXPECT_EQ(pano.rightBorder, c.expectedRightBorder);
        runtime.world().destroy(pano.object());
        runFrames(1, 0);
    }
}

TEST_F(MenuPanoTest, AboutTwiceGlidesThenResumesTheDrift) {
    MenuPano& pano = makePicture<MenuPano>(0);
    // A glide frame moves 2000/60, about 33.3, so 49 frames are needed and the picture rests near
    // -1633.3, well within the second run below.
    pano.aboutPosition = -1610; // not a whole number of frame steps away
    runFrames(1, 0);            // the first frame starts the drift
    EXPECT_TRUE(pano.movePano);

    pano.moveToAbout();
    EXPECT_FALSE(pano.movePano);
    EXPECT_TRUE(pano.aboutClicked);
    runSeconds(1);
    const float rest = xOf(pano);
    EXPECT_LE(rest, -1610) << "stops at the first frame at or beyond the point";
    EXPECT_GT(rest, -1610 - 2000 * kFrame) << "without clamping, within one frame's move";
    runSeconds(1);
    EXPECT_EQ(xOf(pano), rest) << "and rests there";

    pano.moveToAbout();
    EXPECT_FALSE(pano.aboutClicked);
    EXPECT_TRUE(pano.movePano);
    runSeconds(1);
    EXPECT_NEAR(xOf(pano), rest - 50, 0.1) << "the drift goes on from where it rests";
}

TEST_F(MenuPanoTest, AnotherSectionStopsTheGlideAndGlidesOn) {
    MenuPano& pano = makePicture<MenuPano>(0);
    runFrames(1, 0);
    pano.moveToAbout();
    // Ten frames cover about 333 of the 1600 units, so the next call interrupts a glide still in
    // progress.
    runFrames(10);
    const float midway = xOf(pano);
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -1600);

    pano.moveToSetting();
    EXPECT_FALSE(pano.aboutClicked);
    EXPECT_TRUE(pano.settingClicked);
    // From about -333 to 3700 takes some 2.02 s, and the way back to -1600 about 2.65 s, so 3 s is
    // enough for either.
    runSeconds(3);
    EXPECT_GE(xOf(pano), 3700);
    EXPECT_LT(xOf(pano), 3700 + 2000 * kFrame);

    pano.moveToAbout(); // glides again rather than resuming the drift
    EXPECT_FALSE(pano.settingClicked);
    EXPECT_FALSE(pano.movePano);
    runSeconds(3);
    EXPECT_LE(xOf(pano), -1600);

    pano.moveToGame();
    runSeconds(2);
    EXPECT_GE(xOf(pano), 700);
    EXPECT_FALSE(pano.aboutClicked || pano.settingClicked);

    pano.moveToBack();
    const float before = xOf(pano);
    runFrames(1);
    EXPECT_NEAR(xOf(pano), before - 50 * kFrame, 1e-3) << "back to the drift";
}

using FinelPanoTest = PictureTest;

// At 50 units a second, 27 s gives -1350 and the end at -1370 comes after 27.4 s. The end itself
// does not count as passed: a picture placed there makes one more move. Small rounding errors on
// the way can therefore decide whether it stops at the end or a step later, so that case accepts
// the whole step between.
TEST_F(FinelPanoTest, ScrollsLeftOnceToItsEndPoint) {
    struct Case {
        const char* title;
        float startX;
        double seconds;
        float expectedX;
        bool expectedBorder;
        float tolerance;
    };
    const float step = 50 * kFrame;
    const Case cases[] = {
        {"still on its way", 0, 27.0, -1350, false, 1e-2f},
        {"reaches the end after 27.4 s", 0, 27.5, -1370 - step / 2, true, step / 2},
        {"placed beyond the end, it never moves", -1400, 1.0 / 60, -1400, true, 0},
        {"exactly at the end, one frame's move", -1370, 1.0, -1370 - step, true, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FinelPano& pano = makePicture<FinelPano>(c.startX);
        runSeconds(c.seconds);
        EXPECT_NEAR(xOf(pano), c.expectedX, c.tolerance);
        EXPECT_EQ(pano.rightBorder, c.expectedBorder);
        // Only a picture that has finished can be expected to stay; the first case is still
        // moving.
        if (c.expectedBorder) {
            const float x = xOf(pano);
            runSeconds(1);
            EXPECT_EQ(xOf(pano), x) << "stays put";
        }
        runtime.world().destroy(pano.object());
        runFrames(1, 0);
    }
}

} // namespace
