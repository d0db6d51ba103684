// The look by the phone's turns: each reading turns the view by the phone's turn since the one
// before, in the view's own terms (heading grows turning right, pitch grows looking down).
#include "player/gyro_look.hpp"

#include "../core/temp_data_dir.hpp"
#include "look_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using engine::DeviceOrientation;

// Landscape, held up to the eye (gamma -90), turned by `alpha`, tilted up by `up` degrees (past
// upright the browser flips beta rather than take gamma beyond -90).
DeviceOrientation held(double alpha, double up = 0) {
    return up >= 0 ? DeviceOrientation{alpha, 180, -90 + up}
                   : DeviceOrientation{alpha, 0, -90 - up};
}

struct GyroCase {
    const char* title;
    DeviceOrientation from;
    DeviceOrientation to;
    float heading; // the view's turn
    float pitch;
};

class GyroTurns : public ::testing::TestWithParam<GyroCase> {};

TEST_P(GyroTurns, TheViewTurnsAsThePhoneDid) {
    const GyroCase& c = GetParam();
    GyroLook gyro;
    EXPECT_FALSE(gyro.step(c.from, true)) << "the first reading is only the reference";
    std::optional<engine::Euler> turn = gyro.step(c.to, true);
    ASSERT_TRUE(turn);
    EXPECT_NEAR(turn->heading, c.heading, 0.01f);
    EXPECT_NEAR(turn->pitch, c.pitch, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, GyroTurns,
    ::testing::Values(GyroCase{"Still", held(30), held(30), 0, 0},
                      // alpha grows turning left (counter-clockwise from above).
                      GyroCase{"TurnedLeft", held(30), held(40), -10, 0},
                      GyroCase{"TurnedRight", held(30), held(20), 10, 0},
                      GyroCase{"AcrossNorthTheShortWay", held(355), held(5), -10, 0},
                      GyroCase{"TiltedUpLooksUp", held(0), held(0, 20), 0, -20},
                      GyroCase{"TiltedDownLooksDown", held(0, 10), held(0, -5), 0, 15},
                      // Straight down the heading means nothing: only the pitch follows.
                      GyroCase{"TowardsTheFloorNoHeading", {0, 5, 0}, {40, 0, 0}, 0, 5}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(GyroLookTest, APauseOrAMissingReadingStartsAFreshReference) {
    GyroLook gyro;
    gyro.step(held(0), true);
    EXPECT_FALSE(gyro.step(held(50), false)); // the setting off, or no control
    EXPECT_FALSE(gyro.step(held(60), true));  // the turn while off is not made up
    EXPECT_FALSE(gyro.step(std::nullopt, true));
    EXPECT_FALSE(gyro.step(held(70), true));
    EXPECT_NEAR(gyro.step(held(80), true)->heading, -10, 0.01f);
}

} // namespace

namespace player_tests {

// The viewer with the setting: the phone's turns turn it, on top of a drag, and not while it is
// off, the player has no control, or the room locks the view.
class PlayerGyroTest : public PlayerLookTest {
protected:
    void turnPhone(double alpha) {
        runtime.input().orientation = held(alpha);
        runFrames(1);
    }

    TempDataDir data; // the setting is written to the settings file
};

TEST_F(PlayerGyroTest, OffByDefaultThePhoneTurnsNothing) {
    view().setLocalEuler({0, 100, 0});
    turnPhone(0);
    turnPhone(20);
    EXPECT_FLOAT_EQ(view().localEuler().heading, 100);
    EXPECT_FALSE(runtime.app().wantsDeviceOrientation);
}

TEST_F(PlayerGyroTest, OnThePhoneTurnsTheViewWithinThePitchLimits) {
    holder->GyroLookChange(true);
    view().setLocalEuler({0, 100, 0});
    turnPhone(0);
    turnPhone(-30); // a turn to the right
    EXPECT_NEAR(view().localEuler().heading, 130, 0.01f);
    EXPECT_TRUE(runtime.app().wantsDeviceOrientation);
    // Tilted far down, the view stops at the lowest pitch, as a drag does.
    runtime.input().orientation = held(-30, -80);
    runFrames(1);
    EXPECT_FLOAT_EQ(view().localEuler().pitch, 50);
}

TEST_F(PlayerGyroTest, WithoutControlOrInALockedRoomThePhoneTurnsNothing) {
    holder->GyroLookChange(true);
    view().setLocalEuler({0, 100, 0});
    viewer->isAlive = false;
    turnPhone(0);
    turnPhone(-30);
    EXPECT_FLOAT_EQ(view().localEuler().heading, 100);
    viewer->isAlive = true;
    enterRoom("apt_3_1");
    turnPhone(0);
    turnPhone(-30);
    EXPECT_FLOAT_EQ(view().localEuler().heading, 100);
}

} // namespace player_tests
