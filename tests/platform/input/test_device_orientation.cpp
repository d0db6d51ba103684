// Where the back of a phone points for the angles its browser reports.
#include "platform/input/device_orientation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct OrientationCase {
    const char* title;
    engine::DeviceOrientation reading;
    float heading;   // degrees clockwise from north
    float elevation; // degrees above the horizon
};

class LookDirectionCases : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(LookDirectionCases, TheBackOfThePhonePointsThere) {
    const OrientationCase& c = GetParam();
    const engine::LookDirection look = engine::lookDirectionOf(c.reading);
    EXPECT_NEAR(look.elevation, c.elevation, 0.01f);
    if (std::abs(c.elevation) < 89) { // straight up or down has no heading
        float off = std::fmod(look.heading - c.heading + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(off, 0, 0.01f) << "heading " << look.heading;
    }
    EXPECT_GE(look.heading, 0);
    EXPECT_LT(look.heading, 360);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, LookDirectionCases,
    ::testing::Values(
        OrientationCase{"FlatScreenUpLooksDown", {0, 0, 0}, 0, -90},
        OrientationCase{"UprightPortraitLooksNorth", {0, 90, 0}, 0, 0},
        // alpha turns counter-clockwise seen from above: a quarter turn faces west.
        OrientationCase{"UprightPortraitTurnedLeft", {90, 90, 0}, 270, 0},
        OrientationCase{"UprightPortraitTurnedRight", {-90, 90, 0}, 90, 0},
        OrientationCase{"UprightPortraitTiltedBack", {0, 120, 0}, 0, 30},
        OrientationCase{"UprightPortraitTiltedForward", {0, 60, 0}, 0, -30},
        // Landscape, held up to the eye: the phone's long axis level, the screen upright.
        OrientationCase{"LandscapeLeftLooksEast", {0, 0, -90}, 90, 0},
        OrientationCase{"LandscapeRightLooksWest", {0, 0, 90}, 270, 0},
        OrientationCase{"LandscapeLeftTurnedLeft", {90, 0, -90}, 0, 0},
        // Past upright the browser keeps gamma within a half turn and flips beta instead.
        OrientationCase{"LandscapeLeftTiltedUp", {0, 180, -60}, 90, 30},
        OrientationCase{"LandscapeLeftTiltedDown", {0, 0, -60}, 90, -30},
        OrientationCase{"UpsideDownFlatLooksUp", {0, 180, 0}, 0, 90}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(DeviceOrientation, AReadingWithAnAngleThatIsNotANumberOrAllZerosIsNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(engine::validOrientation(nan, 90, 0));
    EXPECT_FALSE(engine::validOrientation(0, std::numeric_limits<double>::infinity(), 0));
    EXPECT_FALSE(engine::validOrientation(0, 0, 0)) << "the nulls of a browser without the sensor";
    ASSERT_TRUE(engine::validOrientation(10, 90, -5));
    EXPECT_EQ(*engine::validOrientation(10, 90, -5), (engine::DeviceOrientation{10, 90, -5}));
}

} // namespace
