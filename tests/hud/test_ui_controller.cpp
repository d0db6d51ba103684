/*
 * Exercises the HUD controller from outside: dialog lines sent through the messenger, button and
 * key presses, and direct calls that open or close panels. The results are read from object
 * activity, animator flags, pointer hits and the state dump. Opening one panel can close another,
 * so the order of calls within a test is part of what it checks. Timed tests work out each wait
 * from the runtime clock, because `start` has already used up some frames.
 */
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "hud_fixture.hpp"
#include "platform/state_dump.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/widget_raycast.hpp"

#include <functional>
#include <optional>

namespace {

// The line on screen, or none.
std::optional<std::string> shownLine(HudTest& test) {
    // The object is found even when inactive, so a hidden line gives `nullopt` while a missing one
    // makes `object` throw.
    engine::SceneObject& line = test.object("DialogLine");
    if (!line.activeSelf()) {
        return std::nullopt;
    }
    return line.getComponent<engine::Text>()->text;
}

// `at` counts from the moment its case begins, and steps have to be listed in rising order because
// the test only waits forward.
struct DialogStep {
    double at;                                // seconds after the scene has started
    std::function<void()> send;               // what the story sends then, if anything
    std::optional<std::string> expected = {}; // the line on screen right after it
};

struct DialogCase {
    const char* name;
    std::vector<DialogStep> steps;
};

void update(const char* line) {
    Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, line);
}
void disable() {
    Messenger<>::Broadcast(GameEvent::DIALOG_DISABLE);
}

// The checks sit just either side of each deadline. In the first case the second line arrives at 3
// s and lasts until 3 + 6 = 9, so it is there at 8.95 and gone at 9.05. In the second, the new
// line at 2 s lasts until 8.
TEST_F(HudTest, DialogLinesShowForSixSecondsAfterTheLatestLine) {
    const std::vector<DialogCase> cases = {
        {"a second line 3 s later replaces the first and restarts the timer",
         {{0.0, [] { update("First."); }, "First."},
          {2.9, nullptr, "First."},
          {3.0, [] { update("Second."); }, "Second."},
          {6.1, nullptr, "Second."}, // the first line's timer would have ended here
          {8.95, nullptr, "Second."},
          {9.05, nullptr, std::nullopt}}},
        {"DIALOG_DISABLE hides at once and a new line shows for 6 s again",
         {{0.0, [] { update("Gone soon."); }, "Gone soon."},
          {1.0, disable, std::nullopt},
          {2.0, [] { update("Back again."); }, "Back again."},
          {6.1, nullptr, "Back again."}, // the first line's timer no longer runs
          {7.95, nullptr, "Back again."},
          {8.05, nullptr, std::nullopt}}},
    };
    start();
    for (const DialogCase& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.name);
        // Each case ends with the line hidden and no timer running, so the next starts clean.
        const double begin = runtime.clock().time;
        for (const DialogStep& step : dialogCase.steps) {
            // Waiting for the difference to an absolute time keeps the rounding of earlier waits
            // to whole frames from adding up over the steps.
            runSeconds(begin + step.at - runtime.clock().time);
            // A step with no `send` just lets time pass and looks again.
            if (step.send) {
                step.send();
            }
            EXPECT_EQ(shownLine(*this), step.expected) << "at " << step.at << " s";
        }
    }
}

TEST_F(HudTest, TheInventoryButtonOpensTheWindowOnlyWhileThePlayerHasControl) {
    start({"Phone", "Knife"});
    struct Case {
        bool control;
        bool opens;
    };
    // The refused click comes first, while no refresh has yet filled the slots. "Slot1" would hold
    // the knife, so its staying inactive shows that the window wasn't even refreshed.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.control ? "control on" : "control off (a door walk)");
        // Both cases start from closed panels, so an open window can only come from the button
        // click below.
        hud().HideUIElements();
        Messenger<bool>::Broadcast(GameEvent::CONTROL_ENABLE, c.control);
        object("Inventory").getComponent<engine::Button>()->click();
        EXPECT_EQ(animatorOpen("InventoryPopup"), c.opens);
        EXPECT_EQ(active("HidePopupButton"), c.opens);
        EXPECT_EQ(active("SquaresCollider"), c.opens);
        // The two colliders swap: "InventoryCollider" is active while the window is closed and
        // "SquaresCollider" while it is open.
        EXPECT_EQ(active("InventoryCollider"), !c.opens);
        EXPECT_EQ(active("Slot1"), c.opens) << "the window refreshes its slots as it opens";
    }
}

TEST_F(HudTest, ShowPhoneTogglesThePhoneAndClosesTheWindowAndTheSettingsEachTime) {
    start();
    // The phone's collider is compared with its state before the first call: that call must flip
    // it and the second must put it back.
    const bool colliderBefore = active("PhoneCollider");
    for (bool phoneOpen : {true, false}) {
        SCOPED_TRACE(phoneOpen ? "first call" : "second call");
        // The settings panel opens alone (it would close the open phone), so only before the
        // first call.
        if (phoneOpen) {
            hud().ShowSettings();
            ASSERT_TRUE(active("Settings"));
        }
        hud().ShowInventoryPopup();
        // Switched off by hand so that the last check proves `ShowPhone` turns the button's
        // picture on again.
        object("Inventory").getComponent<engine::Image>()->setEnabled(false);
        ASSERT_TRUE(animatorOpen("InventoryPopup"));

        hud().ShowPhone();
        EXPECT_EQ(hud().isShowingPhone, phoneOpen);
        EXPECT_EQ(animatorOpen("Phone"), phoneOpen);
        EXPECT_EQ(active("PhoneCollider"), phoneOpen ? !colliderBefore : colliderBefore);
        EXPECT_FALSE(animatorOpen("InventoryPopup"));
        EXPECT_FALSE(active("SquaresCollider"));
        EXPECT_TRUE(active("InventoryCollider"));
        EXPECT_FALSE(active("HidePopupButton")) << "the dimming goes with the window";
        EXPECT_FALSE(active("Settings"));
        EXPECT_FALSE(active("SettingCollider"));
        EXPECT_TRUE(object("Inventory").getComponent<engine::Image>()->enabled());
    }
}

TEST_F(HudTest, HideUIElementsClosesEveryPanel) {
    start();
    hud().ShowInventoryPopup();
    hud().ShowPhone();
    hud().ShowSettings();
    hud().HideUIElements();
    EXPECT_FALSE(hud().isShowingPhone);
    EXPECT_FALSE(animatorOpen("Phone"));
    EXPECT_FALSE(animatorOpen("InventoryPopup"));
    for (const char* closed :
         {"HidePopupButton", "Settings", "PhoneCollider", "SettingCollider", "SquaresCollider"}) {
        EXPECT_FALSE(active(closed)) << closed;
    }
    // The one collider that must be active at the end, because it belongs to the closed window.
    EXPECT_TRUE(active("InventoryCollider"));
}

// A panel sliding away still lies over the view; on a slow phone a tap aimed past it (at the
// door behind the window) met it and was lost. The scene's panels lie over the screen's middle.
TEST_F(HudTest, TheWindowAndThePhoneTakeTheFingerOnlyWhileOpen) {
    start({"Phone", "Knife"});
    // Taken from the runtime's own screen size, so the point stays in the centre whatever size the
    // fixture uses.
    const engine::Vec2 middle{runtime.input().screenWidth / 2.0f,
                              runtime.input().screenHeight / 2.0f};
    // Looks through the whole list of hits and not just the first, so a panel counts even when
    // another widget at that point is listed before it.
    auto hitsAtMiddle = [&](const std::string& name) {
        for (const engine::WidgetHit& hit : engine::raycastWidgets(runtime.world(), middle)) {
            if (hit.object->name() == name) {
                return true;
            }
        }
        return false;
    };
    struct Case {
        const char* panel;
        std::function<void()> open;
        std::function<void()> close;
    };
    const std::vector<Case> cases = {
        {"InventoryPopup", [this] { hud().ShowInventoryPopup(); },
         [this] { hud().HideUIElements(); }},
        {"Phone", [this] { hud().ShowPhone(); }, [this] { hud().ShowPhone(); }},
    };
    hud().ShowInventoryPopup();
    // Cleared before the rounds so that the end of the test can tell restoring the earlier state
    // from simply switching everything on.
    slot(5).raycastTarget = false; // a widget of the window that never takes the finger
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The second round shows that closing doesn't leave the panel deaf to the pointer for
        // good. For the phone, opening and closing are the same toggling call, so each round has
        // to make both to end closed.
        for (int round = 0; round < 2; ++round) {
            c.open();
            runFrames(1);
            EXPECT_TRUE(hitsAtMiddle(c.panel)) << "open, round " << round;
            c.close();
            // No frame has run since the close, so the panel must stop taking the pointer within
            // the call itself, not when its animation ends.
            EXPECT_FALSE(hitsAtMiddle(c.panel)) << "the moment it closes, round " << round;
            runFrames(1);
            EXPECT_FALSE(hitsAtMiddle(c.panel)) << "while it slides away, round " << round;
        }
    }
    // Opened again, the slots take it again, and what never took it stays so.
    hud().ShowInventoryPopup();
    runFrames(1);
    EXPECT_TRUE(slot(0).raycastTarget);
    EXPECT_FALSE(slot(5).raycastTarget);
}

TEST_F(HudTest, TheCornerButtonsHideWhileTheSettingsPanelIsOpenHoweverItCloses) {
    start();
    // The "Inventory" object is made the corner buttons for this test, which lets its active state
    // show whether they are hidden.
    hud().cornerButtons = engine::Ref<engine::SceneObject>(&object("Inventory"));
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"the gear again", [this] { hud().ShowSettings(); }},
        {"the phone", [this] { hud().ShowPhone(); }},
        {"every panel closed", [this] { hud().HideUIElements(); }},
    };
    for (const auto& [way, close] : closings) {
        SCOPED_TRACE(way);
        hud().ShowSettings();
        // The buttons are checked a frame after each change, both when the panel opens and when it
        // closes.
        runFrames(1);
        EXPECT_FALSE(active("Inventory"));
        close();
        runFrames(1);
        EXPECT_TRUE(active("Inventory"));
        hud().HideUIElements(); // the phone, if that way opened it
        runFrames(1);
    }
}

TEST_F(HudTest, DoorGlowsOfTheFirstFrameStayDarkForTwoSeconds) {
    start(); // the scene's first frame is the first frame of the run
    // Built once `start` has run its frames. It has the "DoorLight" tag but must stay active,
    // since only glows present in the first frame are held back.
    engine::SceneObject& later = build({{"name", "LaterGlow"}, {"tag", "DoorLight"}});
    EXPECT_FALSE(active("DoorGlow"));
    // The waits are measured on the run's clock and not from the end of `start`: 1.95 s is just
    // short of the two seconds and 2.1 s just past them.
    runSeconds(1.95 - runtime.clock().time);
    EXPECT_FALSE(active("DoorGlow"));
    runSeconds(2.1 - runtime.clock().time);
    EXPECT_TRUE(active("DoorGlow"));
    EXPECT_TRUE(later.activeSelf()) << "a glow made after the first frame is left alone";
}

TEST_F(HudTest, TheQuitKeysQuitOnAndroidOnly) {
    struct Case {
        const char* platform;
        const char* key;
        bool quits;
    };
    const Case cases[] = {
        {"Android", "Home", true},  {"Android", "Escape", true}, {"Android", "Back", true},
        {"Android", "Menu", true},  {"Android", "Space", false}, {"Headless", "Escape", false},
        {"Windows", "Menu", false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.key);
        runtime.app().platformName = c.platform;
        // Reset for each case so that a quit asked for by an earlier key can't pass for this
        // one's.
        runtime.app().quitRequested = false;
        runtime.input().keyDownEvent(c.key);
        runFrames(1);
        // The key is released and given a frame, so that a later case using the same key, such as
        // "Escape", begins with a fresh press.
        runtime.input().keyUpEvent(c.key);
        runFrames(1);
        EXPECT_EQ(runtime.app().quitRequested, c.quits);
    }
}

// Two captures cover opposite states: a line with the phone open, then no line with the window
// open. Nothing is clicked, so "Phone" is the item equipped from the start, and the items are
// listed in pick-up order.
TEST_F(HudTest, TheStateDumpShowsTheLineThePanelsAndTheItems) {
    start({"Phone", "Knife"});
    update("A line.");
    hud().ShowInventoryPopup();
    hud().ShowPhone(); // closes the window; its dimming button stays up
    nlohmann::json state = engine::StateDump::capture(runtime);
    EXPECT_EQ(state["dialog"], "A line.");
    EXPECT_EQ(state["panels"]["inventory"], false);
    EXPECT_EQ(state["panels"]["phone"], true);
    EXPECT_EQ(state["panels"]["settings"], false);
    EXPECT_EQ(state["equipped"], "Phone");
    EXPECT_EQ(state["items"], nlohmann::json({"Phone", "Knife"}));

    disable();
    hud().HideUIElements();
    hud().ShowInventoryPopup();
    state = engine::StateDump::capture(runtime);
    // With no line showing, the entry is null and not an empty string.
    EXPECT_TRUE(state["dialog"].is_null());
    EXPECT_EQ(state["panels"]["inventory"], true);
    EXPECT_EQ(state["panels"]["phone"], false);
}

} // namespace
