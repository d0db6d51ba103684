/*
 * Drives the inventory window through real slot clicks and checks what the slots show, which item
 * becomes equipped and which clips start. `start` fills the save before the scene loads, so the
 * order of its items decides the slot order. `clickItem` reopens the window, finds the slot by
 * sprite name and lets the clips run out before it returns. Expectations listed per click
 * therefore depend on the clicks made before them in the same test.
 */
#include "../core/bus_listener.hpp"
#include "core/game_events.hpp"
#include "hud_fixture.hpp"
#include "platform/ui/button.hpp"

namespace {

using Clips = std::vector<std::string>;

// Five items leave index 5, the sixth slot, inactive. The sprite names are the link between item
// and picture: "Knife" shows the sprite "Knife", and "KnifeOn" while highlighted or pressed.
TEST_F(HudTest, FiveItemsFillTheFirstFiveOfSixSlotsInPickUpOrder) {
    const std::vector<std::string> held = {"Phone", "Knife", "FlatKey", "Flashlight", "Charge"};
    start(held);
    hud().ShowInventoryPopup();
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE("slot " + std::to_string(index));
        const std::string& item = held[static_cast<std::size_t>(index)];
        engine::Image& icon = slot(index);
        EXPECT_TRUE(icon.object().activeSelf());
        ASSERT_TRUE(icon.sprite);
        EXPECT_EQ(icon.sprite->name, item);
        const engine::Button& button = *icon.object().getComponent<engine::Button>();
        ASSERT_TRUE(button.highlightedSprite && button.pressedSprite);
        EXPECT_EQ(button.highlightedSprite->name, item + "On");
        EXPECT_EQ(button.pressedSprite->name, item + "On");
        EXPECT_FALSE(button.disabledSprite);
        EXPECT_EQ(icon.object().getComponent<engine::ClickTrigger>()->entries.size(), 1u)
            << "each refresh replaces the slot's click, it never adds one";
    }
    EXPECT_FALSE(slot(5).object().activeSelf());

    hud().ShowInventoryPopup(); // a second refresh
    EXPECT_EQ(slot(0).object().getComponent<engine::ClickTrigger>()->entries.size(), 1u);
    clickItem("Knife");
    EXPECT_EQ(inventory().equippedItem, "Knife") << "the slot's click equips its item";
}

// The steps build on each other, so the second removal starts from the three items the first one
// left. Later items move up to close the gap: without "Knife", "Flashlight" goes from slot 1 to
// slot 1's place in the new order and "FlatKey" from slot 3 to slot 2.
TEST_F(HudTest, AUsedUpItemLosesItsSlotAndIsForgottenIfItWasClickedLast) {
    struct Step {
        const char* removed;
        const char* curItemAfter;
        Clips shown;
    };
    const Step steps[] = {
        {"Knife", "Flashlight", {"Phone", "Flashlight", "FlatKey"}}, // another item: kept
        {"Flashlight", "", {"Phone", "FlatKey"}},                    // the clicked one: cleared
    };
    start({"Phone", "Knife", "Flashlight", "FlatKey"});
    clickItem("Flashlight");
    ASSERT_EQ(popup()._curItem, "Flashlight");
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("removed ") + step.removed);
        inventory().RemoveItem(step.removed);
        // The slots and `_curItem` are read only after this explicit refresh, which compares the
        // window with the items still held.
        popup().Refresh();
        EXPECT_EQ(popup()._curItem, step.curItemAfter);
        for (std::size_t index = 0; index < 6; ++index) {
            engine::Image& icon = slot(static_cast<int>(index));
            const bool shows = index < step.shown.size();
            EXPECT_EQ(icon.object().activeSelf(), shows) << "slot " << index;
            if (shows) {
                EXPECT_EQ(icon.sprite->name, step.shown[index]) << "slot " << index;
            }
        }
    }
}

// The flashlight alternates between two clips as it is clicked again, so its three clicks must
// stay consecutive and in this order. Phone progress 1 keeps the uncharged phone's remark out of
// the results.
TEST_F(HudTest, EachItemPlaysItsOwnInventorySound) {
    struct Case {
        const char* item;
        std::vector<Clips> perClick;
    };
    const std::vector<Case> cases = {
        {"FlatKey", {{"inv_2"}}},
        {"Knife", {{"inv_1"}, {"inv_1"}}}, // the equipped item again still sounds
        {"Flashlight", {{"inv_3"}, {"inv_5"}, {"inv_3"}}},
        {"Phone", {{}}}, // charged already: no remark, and the phone has no sound of its own
    };
    start({"Phone", "FlatKey", "Knife", "Flashlight"}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (std::size_t click = 0; click < c.perClick.size(); ++click) {
            EXPECT_EQ(clickItem(c.item), c.perClick[click]) << "click " << click + 1;
        }
    }
}

TEST_F(HudTest, ClickingTheEquippedItemAgainSendsNoEvent) {
    start({"Phone", "Knife"});
    // The listener is created after `start`, so whatever is sent while the scene loads isn't
    // counted. The first click changes the equipped item and sends "Knife"; the second changes
    // nothing, which leaves exactly one entry.
    RecordingListener<std::string> equipped(GameEvent::ITEM_EQUPPED);
    clickItem("Knife");
    clickItem("Knife");
    EXPECT_EQ(equipped.received, Clips{"Knife"});
}

// One entry of `perClick` is one click on the phone, and an empty entry means that the click must
// start no clip.
struct RemarkCase {
    int phoneIndex;
    std::vector<Clips> perClick;
};

// GoogleTest finds this overload through the namespace of `RemarkCase`, so the two have to stay in
// the same one. It gives failures a readable parameter.
void PrintTo(const RemarkCase& remark, std::ostream* out) {
    *out << "phone progress " << remark.phoneIndex;
}

// `HudTest` already brings the GoogleTest base class, so only the parameter interface is added;
// `TestWithParam` would bring in a second one.
class PhoneRemarkTest : public HudTest, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(PhoneRemarkTest, PlaysOnEverySecondClickWhileThePhoneIsUncharged) {
    start({"Phone", "Knife"}, GetParam().phoneIndex);
    const std::vector<Clips>& perClick = GetParam().perClick;
    for (std::size_t click = 0; click < perClick.size(); ++click) {
        EXPECT_EQ(clickItem("Phone"), perClick[click]) << "click " << click + 1;
    }
}

// The first remark of the application's run is clip 4, the later ones clip 0.
INSTANTIATE_TEST_SUITE_P(HudTest, PhoneRemarkTest,
                         ::testing::Values(RemarkCase{0, {{"inv_4"}, {}, {"inv_0"}, {}, {"inv_0"}}},
                                           RemarkCase{1, {{}, {}, {}}},
                                           RemarkCase{2, {{}, {}, {}}}),
                         [](const auto& info) {
                             // The suffix has to be unique and made of letters, digits or
                             // underscores, so each case needs its own non-negative `phoneIndex`.
                             return "PhoneProgress" + std::to_string(info.param.phoneIndex);
                         });

} // namespace
