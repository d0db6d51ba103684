// The first remark on a thing of a room when the player turns to it, and on the phone once
// unlocked.

#include "../story/story_fixture.hpp"
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "world/look_remark.hpp"
#include "world/phone_remark.hpp"

namespace {

// startWithThingEast comes first in the tests that look at a thing, since it loads the room and
// places the target that addRemark names.
class LookRemarkTest : public StoryTest {
public:
    // In the bathroom past its own entry line, with a thing 3 m east of the eye (heading 90).
    void startWithThingEast() {
        startIn("apt_5");
        runSeconds(1);
        lines.lines.clear();
        const engine::Vec3 eye = object("Player/Camera").transform().position();
        // Headings count from north towards +x, so an offset of 3 along x puts the thing at
        // heading 90, level with the eye.
        makeObject("Thing").transform().setPosition(eye + engine::Vec3{3, 0, 0});
    }
    LookRemark& addRemark(int line) {
        LookRemark& remark = makeObject("Look_Thing").addComponent<LookRemark>();
        remark.target = "Thing";
        remark.dialogNumber = line;
        return remark;
    }
    void face(float heading) {
        object("Player").transform().setLocalEuler({0, heading, 0});
        runFrames(2);
    }

    LineLog lines{runtime};
};

TEST_F(LookRemarkTest, ItSpeaksOnceWhenTheViewFirstComesNearItsThing) {
    startWithThingEast();
    addRemark(0);
    face(0);
    EXPECT_TRUE(lines.texts().empty()) << "looking north, the thing is 90 degrees off";
    face(75);
    EXPECT_TRUE(lines.texts().empty()) << "15 degrees off, outside the default 14";
    // 90 - 84 = 6 degrees off, inside the limit of 14.
    face(84);
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Bath 0"});
    // The view leaves the thing and returns, so the silence is tested on a new approach and not on
    // a look that merely continues.
    face(0);
    face(90);
    EXPECT_EQ(lines.texts().size(), 1u) << "a second look says nothing";
}

TEST_F(LookRemarkTest, ItWaitsWhileThePlayerHasNoControlAndTakesAnotherRoomsLine) {
    startWithThingEast();
    LookRemark& remark = addRemark(0);
    remark.dialogRoom = "apt_0";
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, false);
    face(90);
    EXPECT_TRUE(lines.texts().empty()) << "a close-up or a sequence holds the controls";
    Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, true);
    // The view still points at the thing, so the held-back remark comes without another turn.
    runFrames(2);
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Hall 0: home."});
}

TEST_F(LookRemarkTest, TheUnlockedPhoneIsRemarkedOnAsItUnlocksOnly) {
    startIn("apt_5");
    runSeconds(1);
    lines.lines.clear();
    PhoneRemark& remark = makeObject("PhonePanel").addComponent<PhoneRemark>();
    remark.dialogRoom = "apt_5";
    remark.dialogNumber = 1;
    // Gives the remark its first frame before any phone update is sent.
    runFrames(1);
    Messenger<int>::Broadcast(GameEvent::UPDATE_PHONE, 1);
    EXPECT_TRUE(lines.texts().empty()) << "charged, not yet unlocked";
    Messenger<int>::Broadcast(GameEvent::UPDATE_PHONE, 2);
    // No frame runs between the broadcast and this check, so the line must be spoken during the
    // broadcast itself.
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Bath 1: the mirror is cracked."});
}

} // namespace
