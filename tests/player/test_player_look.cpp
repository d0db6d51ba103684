/*
 * Checks how a drag turns the view, where the turn stops, and which lines come when the view
 * enters certain yaw ranges. Once a drag has started, each frame turns the view by an amount that
 * depends on how far the finger is from the anchor, so a finger held on the anchor leaves the yaw
 * to the test. The room decides the pitch limits, whether the view is locked and which line can
 * come; where a room matters, it is entered before the drag starts.
 */
#include "../core/bus_listener.hpp"
#include "../core/temp_data_dir.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "look_fixture.hpp"
#include "puzzles/safe_manager.hpp"

namespace player_tests {
namespace {

// The per-frame turn of a finger held still away from the anchor: a rate, so the same change
// every frame.
struct RateCase {
    const char* title;
    float sensitivity;
    bool inverted;
    engine::Vec2 fromAnchor; // in screen heights
    // A positive pitch looks down. Without inversion a finger to the right lowers the yaw and a
    // finger moved up raises the pitch; inversion flips both.
    float pitchPerFrame, yawPerFrame;
};

class PlayerLookRate : public PlayerLookTest, public testing::WithParamInterface<RateCase> {};

TEST_P(PlayerLookRate, AHeldFingerTurnsTheViewEveryFrame) {
    const RateCase& c = GetParam();
    viewer->sensitivity = c.sensitivity;
    viewer->isInversion = c.inverted;
    view().setLocalEuler({10, 100, 0});
    startDrag(c.fromAnchor * height());
    for (int frame = 0; frame < 5; ++frame) {
        // Compared frame by frame, so a turn that came only once, or that grew while the finger
        // was held, would fail.
        const engine::Euler before = view().localEuler();
        runFrames(1);
        const engine::Euler after = view().localEuler();
        EXPECT_NEAR(after.pitch - before.pitch, c.pitchPerFrame, 1e-3) << "frame " << frame;
        EXPECT_NEAR(after.heading - before.heading, c.yawPerFrame, 1e-3) << "frame " << frame;
        EXPECT_FLOAT_EQ(after.roll, 0);
    }
    // The test sets only the flag; the factor of -1 or 1 has followed from it by now.
    EXPECT_EQ(viewer->inversion, c.inverted ? -1 : 1);
}

// 0.5 x 3000 x 0.1 x (1/60) x 0.1 = 0.25 degrees per frame; 700 x (1/60) x 0.1 = 1.1667.
INSTANTIATE_TEST_SUITE_P(
    Rates, PlayerLookRate,
    testing::Values(RateCase{"RightTurnsYawDown", 0.5f, false, {0.1f, 0}, 0, -0.25f},
                    RateCase{"UpLooksDown", 0.5f, false, {0, 0.1f}, 0.25f, 0},
                    RateCase{"InvertedRight", 0.5f, true, {0.1f, 0}, 0, 0.25f},
                    RateCase{"InvertedUp", 0.5f, true, {0, 0.1f}, -0.25f, 0},
                    RateCase{"ClampedAtMaxDeltaRotation", 1, false, {1, 0}, 0, -700.0f / 600},
                    RateCase{"OnTheAnchorNoTurn", 0.5f, false, {0, 0}, 0, 0}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(PlayerLookTest, MaxDeltaRotationFromContentSetsTheClamp) {
    // The drag asks for 1 x 3000 x 0.5 = 1500, far above 60, so the clamp decides: 60 x (1/60) x
    // 0.1 = 0.1 degrees in the frame. A clamp left at 700 would give 1.1667.
    viewer->maxDeltaRotation = 60;
    viewer->sensitivity = 1;
    view().setLocalEuler({0, 100, 0});
    startDrag({0.5f * height(), 0});
    const float before = view().localEuler().heading;
    runFrames(1);
    EXPECT_NEAR(view().localEuler().heading - before, -0.1f, 1e-4);
}

// Pitch limits: looking down stops at 50; up at 280 on the stairwell landing, 320 elsewhere,
// and 320 before any room is loaded.
struct LimitCase {
    const char* title;
    const char* room; // nullptr: no room yet
    float fingerUp;   // screen heights; a finger moved up turns the view down
    // Looking up from 0 wraps round to 360, so 320 is 40 degrees above level and 280 is 80 above
    // it, while 50 is plainly 50 below.
    float expectedPitch;
};

class PlayerLookLimits : public PlayerLookTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(PlayerLookLimits, ThePitchStopsAtTheRoomsLimit) {
    if (GetParam().room != nullptr) {
        enterRoom(GetParam().room);
    }
    viewer->sensitivity = 1;
    view().setLocalEuler({0, 30, 0});
    startDrag({0, GetParam().fingerUp * height()});
    // A full screen height at sensitivity 1 asks for 3000 and is clamped to 700, so 150 frames
    // would turn about 175 degrees, against 80 at most to the limit.
    runFrames(150); // far past the limit at 1.17 degrees a frame
    EXPECT_NEAR(view().localEuler().pitch, GetParam().expectedPitch, 1e-3);
    EXPECT_NEAR(view().localEuler().heading, 30, 1e-3) << "the limit keeps the yaw";
}

INSTANTIATE_TEST_SUITE_P(Limits, PlayerLookLimits,
                         testing::Values(LimitCase{"LandingUp", "apt_0_0", -1, 280},
                                         LimitCase{"HallUp", "apt_0", -1, 320},
                                         LimitCase{"BedroomDown", "apt_2", 1, 50},
                                         LimitCase{"LandingDown", "apt_0_0", 1, 50},
                                         LimitCase{"NoRoomYetUp", nullptr, -1, 320}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(PlayerLookTest, TheWardrobeAndTheDrawerLockTheView) {
    for (const char* room : {"apt_3_1", "apt_6_1"}) {
        enterRoom(room);
        // Turned away from zero for each room, so that the zeros below can come only from the
        // lock.
        view().setLocalEuler({20, 100, 0});
        startDrag({0.2f * height(), 0.1f * height()});
        runFrames(3);
        EXPECT_EQ(view().localEuler(), (engine::Euler{0, 0, 0})) << room;
        // The lift and two more frames end this drag, so that the next room starts with a gesture
        // of its own.
        runtime.input().touchUp(0, anchor);
        runFrames(2);
    }
}

TEST_F(PlayerLookTest, NoTurnWithoutControlOrWithoutADrag) {
    view().setLocalEuler({0, 100, 0});
    // Control goes before the finger comes down, so the whole drag passes without it.
    viewer->isAlive = false;
    startDrag({0.2f * height(), 0});
    runFrames(3);
    EXPECT_FLOAT_EQ(view().localEuler().heading, 100);
}

// The two look lines, with the dialog lists and the close-up manager's saved safe state.
class PlayerLookLines : public PlayerLookTest {
protected:
    PlayerLookLines() {
        // "picture" stands at index 7 here and "door" at index 0 of the other list. The fillers
        // carry their own index, so a line taken from the wrong place names that place in the
        // failure.
        DialogsManager::levelDialogs()["apt_2"] = {"0", "1", "2",       "3", "4",
                                                   "5", "6", "picture", "8", "9"};
        DialogsManager::levelDialogs()["apt_6"] = {"door", "1", "2"};
        engine::SceneObject& managers = makeObject("Managers");
        managers.addComponent<SafeManager>();
        managers.addComponent<Managers>();
    }

    // Holds the finger on the anchor (no turn) and puts the view at this yaw for one frame.
    void lookAt(float yaw) {
        view().setLocalEuler({0, yaw, 0});
        holdAt({0, 0});
    }

    TempDataDir data;
    // Listening starts before the test body, so a line that came as early as the entry into a room
    // would be recorded too.
    RecordingListener<std::string> lines{GameEvent::DIALOG_UPDATE};
};

TEST_F(PlayerLookLines, ThePictureLineComesOnTheThirdAndEighthEntryWhileThePictureHangs) {
    for (SafeState state : {SafeState::PICTURE, SafeState::OPEN_SAFE}) {
        SaveManager::getInstance().updateSafeState(state);
        // The pattern of lines depends on this start value, and the first round leaves the count
        // at 11, so it is set again for each safe state.
        viewer->lookCount = 3;
        lines.received.clear();
        enterRoom("apt_2");
        startDrag({0, 0});
        std::vector<int> linedEntries;
        for (int entry = 1; entry <= 8; ++entry) {
            // One pass goes into the range, stays there and leaves it; comparing the number of
            // lines around the pass ties a line to its entry.
            const std::size_t before = lines.received.size();
            lookAt(310);
            lookAt(319.9f); // staying in the range is no new entry
            lookAt(300);    // the range is strict: 300 is outside
            if (lines.received.size() > before) {
                linedEntries.push_back(entry);
            }
        }
        const std::vector<int> expected =
            state == SafeState::PICTURE ? std::vector<int>{3, 8} : std::vector<int>{};
        EXPECT_EQ(linedEntries, expected) << "safe state " << static_cast<int>(state);
        // Each entry adds one: 3 + 8 = 11. The third entry thus meets a count of 5 and the eighth
        // a count of 10. The count rises with the safe open as well; only the line is held back.
        EXPECT_EQ(viewer->lookCount, 11);
        for (const std::string& line : lines.received) {
            EXPECT_EQ(line, "picture");
        }
        runtime.input().touchUp(0, anchor);
        runFrames(2);
    }
}

TEST_F(PlayerLookLines, TheDoorLineComesOncePerViewer) {
    enterRoom("apt_6");
    startDrag({0, 0});
    lookAt(150); // the range is strict
    EXPECT_FALSE(viewer->lookToDoor2);
    lookAt(170);
    EXPECT_TRUE(viewer->lookToDoor1);
    EXPECT_TRUE(viewer->lookToDoor2);
    // lookToDoor2 follows the view: set at 170, cleared at 200 and set again at 189. The second
    // entry brings no second line, hence the single "door" below.
    lookAt(200);
    EXPECT_FALSE(viewer->lookToDoor2);
    lookAt(189);
    EXPECT_TRUE(viewer->lookToDoor2);
    EXPECT_EQ(lines.received, (std::vector<std::string>{"door"}));
}

TEST_F(PlayerLookLines, TheLinesBelongToTheirRooms) {
    enterRoom("apt_4");
    // At a count of 5 an entry at yaw 310 gives the line in "apt_2", so the silence here is due to
    // the room and not to the count.
    viewer->lookCount = 5;
    startDrag({0, 0});
    lookAt(310);
    lookAt(170);
    EXPECT_TRUE(lines.received.empty());
    EXPECT_EQ(viewer->lookCount, 5);
}

} // namespace
} // namespace player_tests
