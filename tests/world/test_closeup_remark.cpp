// The first remark on a close-up picture of the close-up manager's panel.

#include "../story/story_fixture.hpp"
#include "platform/ui/image.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/closeup_remark.hpp"

namespace {

// The order in a test is startIn, then givePanel, then show: the panel is handed to the manager
// that Managers::Safe() returns, and show writes through the picture that givePanel sets.
class CloseupRemarkTest : public StoryTest {
public:
    // The close-up manager's panel, hidden, with its picture widget.
    void givePanel() {
        engine::SceneObject& panel = makeObject("CloseUpPanel");
        picture = &panel.addComponent<engine::Image>();
        panel.setActive(false);
        Managers::Safe()->safe = panel;
        Managers::Safe()->safeImage = *picture;
    }
    void show(const std::string& spriteName) {
        // The sprite has a name and no image, which is enough because the remark is chosen by the
        // picture's name.
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = spriteName;
        picture->sprite = sprite;
        // The panel opens only after the new sprite is in place, so no frame shows it open with
        // the previous picture.
        Managers::Safe()->safe->setActive(true);
        runFrames(2);
    }
    void hide() {
        Managers::Safe()->safe->setActive(false);
        runFrames(2);
    }
    CloseupRemark& addRemark(const std::string& sprite, int line) {
        CloseupRemark& remark = makeObject("Remark_" + sprite).addComponent<CloseupRemark>();
        remark.sprite = sprite;
        remark.dialogNumber = line;
        return remark;
    }

    // Null until givePanel has run.
    engine::Image* picture = nullptr;
    LineLog lines{runtime};
};

TEST_F(CloseupRemarkTest, ItSpeaksOnceWhenItsPictureFirstOpensAndNotForOthers) {
    startIn("apt_5");
    runSeconds(1); // past the bathroom's own entry line
    // Drops what the room said on entry, so the counts below hold only remarks.
    lines.lines.clear();
    givePanel();
    addRemark("PC", 0);
    runFrames(2);
    EXPECT_TRUE(lines.texts().empty()) << "the panel is hidden";
    show("Boards_1");
    EXPECT_TRUE(lines.texts().empty()) << "another picture";
    hide();
    show("PC");
    EXPECT_EQ(lines.texts(), std::vector<std::string>{"Bath 0"});
    hide();
    show("PC");
    EXPECT_EQ(lines.texts().size(), 1u) << "a second look says nothing";
}

TEST_F(CloseupRemarkTest, ALineTheRoomDoesNotHaveIsSkippedWithAWarning) {
    startIn("apt_5");
    runSeconds(1);
    lines.lines.clear();
    givePanel();
    addRemark("PC", 99);
    show("PC");
    EXPECT_TRUE(lines.texts().empty());
    EXPECT_TRUE(log.contains("CloseupRemark for 'PC': \"apt_5\" has no dialog line 99"));
}

} // namespace
