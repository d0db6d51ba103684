/*
 * Checks doors in the small test apartment: the key check, the walk into the next room, the
 * refusal of a locked door and the turn on the spot. Each test calls startIn first, because it
 * saves the room and loads the scene that the doors and managers come from. Where a door is
 * tapped, tap takes the player's control away and calls Show, and the frames run afterwards let
 * the door's sequence play. The outcome is then read from the current room, the save, the
 * overlay's darkness, the view or the player's isAlive. LineRecorder collects the dialog lines
 * sent while it exists.
 */
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "platform/content/scene_loader.hpp"
#include "world_fixture.hpp"

#include <vector>

namespace {

// The lines the HUD would show, in order.
class LineRecorder {
public:
    LineRecorder() {
        Messenger<std::string>::AddListener(GameEvent::DIALOG_UPDATE, this, &LineRecorder::OnLine);
    }
    // The listener was registered with this object's address, so it must be removed before the
    // object goes away.
    ~LineRecorder() {
        Messenger<std::string>::RemoveListener(GameEvent::DIALOG_UPDATE, this,
                                               &LineRecorder::OnLine);
    }
    void OnLine(std::string line) { lines.push_back(std::move(line)); }
    std::vector<std::string> lines;
};

TEST_F(WorldTest, TheSavedRoomStartsNamedExactlyAndBecomesCurrent) {
    startIn("apt_1");
    EXPECT_EQ(currentRoom(), "apt_1");
    EXPECT_EQ(SaveManager::getInstance().getAptName(), "apt_1");
    EXPECT_EQ(inventory().equippedItem, "Phone");
    EXPECT_TRUE(viewer().isAlive);
}

struct KeyCase {
    std::string keyName;
    std::string equipped;
    bool opens;
};

TEST_F(WorldTest, TheKeyCheckOpensOnlyForTheRightItem) {
    startIn("apt_1");
    DoorInteractive& door = on<DoorInteractive>("Door_locked");
    const std::vector<KeyCase> cases = {
        {"", "", true},
        {"", "Phone", true},
        {"FlatKey", "Phone", false},
        {"FlatKey", "FlatKey", true},
        {"FlatKey", "", false},
        {"FlatKey", "flatkey", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key '" + c.keyName + "' with '" + c.equipped + "' equipped");
        door.keyName = c.keyName;
        inventory().equippedItem = c.equipped;
        // An empty key name counts as open without asking isMatchedKey. The last case shows that
        // the comparison is case-sensitive.
        EXPECT_EQ(c.keyName.empty() || door.isMatchedKey(), c.opens);
    }
}

TEST_F(WorldTest, AWalkDarkensStepByStepThenTheNextRoomReplacesThisOne) {
    startIn("apt_1");
    DoorInteractive& door = on<DoorInteractive>("Door_apt_6");
    // The reference tells whether the object still exists: it holds through the fourth step and
    // becomes false once the room has been replaced.
    engine::Ref<engine::SceneObject> oldRoom(&door.object().root());
    tap(door);
    runSeconds(1.05); // the turn towards the door, then the first step
    std::vector<float> afterSteps;
    for (int step = 0; step < 4; ++step) {
        afterSteps.push_back(darkness());
        if (step < 3) {
            runSeconds(1.0);
        }
    }
    // Each step adds 0.175, so the four steps cover 0.7 and end at full darkness: 0.475, 0.65,
    // 0.825, 1.0.
    EXPECT_NEAR(afterSteps[0], 0.475f, 1e-4);
    EXPECT_NEAR(afterSteps[1], 0.65f, 1e-4);
    EXPECT_NEAR(afterSteps[2], 0.825f, 1e-4);
    EXPECT_NEAR(afterSteps[3], 1.0f, 1e-4);
    EXPECT_TRUE(oldRoom);
    runSeconds(1.1); // the last step's wait, the change, the new room's first frame

    EXPECT_FALSE(oldRoom);
    EXPECT_EQ(currentRoom(), "apt_6");
    EXPECT_EQ(SaveManager::getInstance().getAptName(), "apt_6");
    engine::Transform& t = viewer().object().transform();
    EXPECT_NEAR(t.position().length(), 0, 1e-4);
    EXPECT_NEAR(t.euler().heading, 200, 1e-3);
    EXPECT_NEAR(t.euler().pitch, 10, 1e-3);
    EXPECT_NEAR(t.euler().roll, 0, 1e-3);
    EXPECT_EQ(t.localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(WorldTest, ALockedDoorInTheLivingRoomRemarksAndEveryThirdTryDiffers) {
    startIn("apt_1");
    // Created after startIn, so lines spoken while the room starts are not recorded.
    LineRecorder lines;
    DoorInteractive& door = on<DoorInteractive>("Door_locked");
    for (int attempt = 0; attempt < 4; ++attempt) {
        tap(door);
        runSeconds(1.1);
        // tap has set isAlive to false, so a true value here means the door gave control back.
        EXPECT_TRUE(viewer().isAlive) << "control comes back after a locked door";
    }
    EXPECT_EQ(lines.lines, (std::vector<std::string>{
                               "Locked. The key is not here.", "Locked. The key is not here.",
                               "Still locked. Third time.", "Locked. The key is not here."}));
    EXPECT_EQ(currentRoom(), "apt_1");
}

TEST_F(WorldTest, ADoorWithoutStepsOnlyTurnsTheView) {
    startIn("apt_6");
    DoorInteractive& door = on<DoorInteractive>("Door_apt_1");
    tap(door);
    runSeconds(1.1);
    EXPECT_EQ(currentRoom(), "apt_6");
    EXPECT_TRUE(viewer().isAlive);
    // Facing the door; the turn may pass it by one frame's share.
    EXPECT_NEAR(viewer().object().transform().euler().heading, 150, 3.0);
}

} // namespace
