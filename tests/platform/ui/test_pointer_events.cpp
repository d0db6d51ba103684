/*
 * Feeds touch and mouse input into a small interface built from JSON and checks which bindings and
 * listeners run as a result. hud() describes the widgets, the fixture builds them, and a UiProbe
 * on the root records the bound operations as strings in one shared list. A test builds the
 * interface, sends input at screen pixels, lets frames run, then compares that list or the state
 * of a widget. Clicks are dispatched when a frame runs, so the order of input calls and frames
 * decides the outcome. The list grows until it is cleared, which is why tests with several
 * gestures empty it in between.
 */
#include "platform/content/content_error.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/click_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_fixture.hpp"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using ui_testing::UiProbe;
using ui_testing::widget;

// Makes one binding as content would write it. The target "." is the object that carries the
// event, unless hud() is read from the root: the probe there is found because the binding's path
// and component name are resolved when the interface is built.
nlohmann::json call(const std::string& operation, nlohmann::json argument = nullptr) {
    nlohmann::json binding = {{"target", "."}, {"component", "UiProbe"}, {"operation", operation}};
    // Leaving the key out differs from giving a value: a binding without an argument receives the
    // event's own value, which is how "Amount" gets the slider's number and "Flag" the toggle's
    // state.
    if (!argument.is_null()) {
        binding["argument"] = argument;
    }
    return binding;
}

// The fields arrive by value, so adding the type does not alter the caller's JSON.
nlohmann::json button(nlohmann::json fields) {
    fields["type"] = "Button";
    return fields;
}

// It names no sprite, so a displayedSprite() other than null on such an image must come from the
// button's state. It also gives a widget a surface that a pointer can hit.
const nlohmann::json image = {{"type", "Image"}};

// The interface at 1280 x 720, one canvas unit per pixel; widget centres in screen pixels:
// Start (640, 360), Locked (240, 360), Covered (1040, 360), Framed (640, 560),
// Volume (640, 160) spanning x 440..840, Switch (240, 160), Slot (1040, 160).
nlohmann::json hud() {
    // A click trigger keeps a list of entries, each with its event kind and its own calls, unlike
    // a button, whose onClick holds the bindings directly. The explicit json::array calls keep
    // these one-element lists arrays.
    nlohmann::json slotEntry = {{"event", "PointerClick"}};
    slotEntry["calls"] = nlohmann::json::array({call("Named", "slot")});
    nlohmann::json trigger = {{"type", "ClickTrigger"}};
    trigger["entries"] = nlohmann::json::array({slotEntry});
    nlohmann::json slider = {{"type", "Slider"}};
    slider["onValueChanged"] = nlohmann::json::array({call("Amount")});
    nlohmann::json toggle = {{"type", "Toggle"}};
    toggle["onValueChanged"] = nlohmann::json::array({call("Flag")});

    nlohmann::json children = nlohmann::json::array();
    // Start stays the first child and its button the third component, because the failing-binding
    // test reaches them by index to replace onClick.
    children.push_back(
        widget("Start", {0, 0}, {200, 100},
               {image, button({{"pressedSprite", "ui_icon"},
                               {"highlightedSprite", "ui_icon_on"},
                               {"onClick", {call("Named", "start"), call("Count", 2)}}})}));
    children.push_back(widget("Locked", {-400, 0}, {200, 100},
                              {image, button({{"interactable", false},
                                              {"disabledSprite", "ui_icon"},
                                              {"onClick", {call("Named", "locked")}}})}));
    children.push_back(widget(
        "Covered", {400, 0}, {200, 100},
        {{{"type", "Image"}, {"color", {0.2, 0.2, 0.2, 1}}},
         button({{"pressedColor", {0.8, 0.6, 0.4, 1}}, {"onClick", {call("Named", "covered")}}})}));
    // Added after Covered with the same place and size, so it is drawn on top and takes the hits.
    // It has no handler, which shows that a hit does not fall through to the button beneath.
    children.push_back(widget("Cover", {400, 0}, {200, 100}, {image}));
    // Framed has a button but no image of its own. The surface that gets hit is its child Face, so
    // a click works here only if it is passed up to the parent's button.
    children.push_back(widget("Framed", {0, 200}, {200, 100},
                              {button({{"onClick", {call("Named", "framed")}}})},
                              {widget("Face", {0, 0}, {200, 100}, {image})}));
    children.push_back(widget("Volume", {0, -200}, {400, 40}, {image, slider}));
    children.push_back(widget("Switch", {-400, -200}, {100, 40}, {image, toggle}));
    children.push_back(widget("Slot", {400, -200}, {100, 100}, {image, trigger}));

    // UiProbe and PointerEvents sit beside the Canvas on the root, so one object holds both the
    // recorder that calls() looks up and the component that turns input into events.
    nlohmann::json root = {{"name", "Hud"}, {"layer", 5}};
    root["components"] = nlohmann::json::array(
        {{{"type", "Canvas"}}, {{"type", "UiProbe"}}, {{"type", "PointerEvents"}}});
    root["children"] = children;
    return root;
}

class PointerEventsTest : public ui_testing::UiTest {
public:
    engine::SceneObject& buildHud() { return build(hud()); }
    // Returns the probe's own list by reference, so clear() empties what later calls append to. It
    // looks the object up by name without a null check, so the interface must be built first.
    std::vector<std::string>& calls() {
        return runtime.world().findByName("Hud")->getComponent<UiProbe>()->calls;
    }
};

// Runs each gesture against the same interface, one after the other. A click needs both the press
// and the release on the button; where the finger went in between does not matter.
TEST_F(PointerEventsTest, AButtonClicksOnlyWhenPressedAndReleasedOverIt) {
    struct Step {
        char action; // d: down, m: move, u: up, f: end of frame
        Vec2 at;
    };
    struct GestureCase {
        const char* what;
        std::vector<Step> steps;
        int clicks;
    };
    // Start covers x 540..740 and y 310..410. The edge point lies 5 pixels inside its lower left
    // corner, and off lies on no widget at all.
    const Vec2 on{640, 360}, off{100, 700}, edge{545, 315};
    // Events placed before an 'f' reach the same frame together. In "down and up within one frame"
    // the finger is already up when the first frame runs, yet one click is due, and the second
    // frame shows that it is not repeated.
    const std::vector<GestureCase> cases = {
        {"press and release", {{'d', on}, {'f', {}}, {'u', on}, {'f', {}}}, 1},
        {"down and up within one frame", {{'d', on}, {'u', on}, {'f', {}}, {'f', {}}}, 1},
        {"release elsewhere", {{'d', on}, {'f', {}}, {'u', off}, {'f', {}}}, 0},
        {"press elsewhere, release over it", {{'d', off}, {'f', {}}, {'u', on}, {'f', {}}}, 0},
        {"slide off and back",
         {{'d', on},
          {'f', {}},
          {'m', off},
          {'f', {}},
          {'m', edge},
          {'f', {}},
          {'u', edge},
          {'f', {}}},
         1},
        {"still held", {{'d', on}, {'f', {}}, {'f', {}}}, 0},
        // A swipe that began elsewhere and reached it before the frame: pressed where it began.
        {"swipe onto it within one frame",
         {{'d', off}, {'m', on}, {'f', {}}, {'u', on}, {'f', {}}},
         0},
    };
    buildHud();
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case recorded, including anything its closing release might have
        // added.
        calls().clear();
        for (const Step& step : c.steps) {
            switch (step.action) {
            case 'd':
                runtime.input().touchDown(0, step.at);
                break;
            case 'm':
                runtime.input().touchMove(0, step.at);
                break;
            case 'u':
                runtime.input().touchUp(0, step.at);
                break;
            // The 'f' steps land here; their position is left empty because a frame does not use
            // it.
            default:
                runFrames(1);
            }
        }
        // One click runs both onClick bindings in the order they are listed, so it adds two
        // strings; no clicks means an empty list.
        std::vector<std::string> expected;
        for (int i = 0; i < c.clicks; ++i) {
            expected.insert(expected.end(), {"Named start", "Count 2"});
        }
        EXPECT_EQ(calls(), expected);
        release(off); // ends a gesture left held
    }
}

// Taps once per case on a shared interface and compares the whole list, so an extra handler would
// fail a case as much as a missing one.
TEST_F(PointerEventsTest, ATapReachesTheHandlerOfTheTopMostWidgetOnly) {
    struct TapCase {
        const char* what;
        Vec2 at;
        std::vector<std::string> calls;
    };
    // At (1040, 360) Cover lies over Covered, so nothing is recorded although there is a working
    // button at that point. At (640, 560) the hit is on Face and the click is handled by its
    // parent Framed.
    const std::vector<TapCase> cases = {
        {"a button that is not interactable", {240, 360}, {}},
        {"a button under another widget", {1040, 360}, {}},
        {"the image of a button's child", {640, 560}, {"Named framed"}},
        {"a click trigger's entry from content", {1040, 160}, {"Named slot"}},
        {"nothing there", {20, 20}, {}},
    };
    buildHud();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        calls().clear();
        tap(c.at);
        EXPECT_EQ(calls(), c.calls);
    }
}

// Pins down when the click is raised: not inside touchUp, and not a frame later.
TEST_F(PointerEventsTest, AClickRunsInTheTickPhaseOfTheReleaseFrame) {
    auto& root = buildHud();
    auto* start = root.findChild("Start")->getComponent<engine::Button>();
    std::vector<std::uint64_t> frames;
    // Records the frame number at the moment the listener runs. The list lives in the test, so it
    // also shows how often the listener was called.
    start->onClick.subscribe([&] { frames.push_back(runtime.clock().frame); });
    press({640, 360});
    runtime.input().touchUp(0, {640, 360});
    // The release is only queued here; the next frame handles it, so the expected number is the
    // current one plus one. If touchUp raised the click itself, the recorded number would be one
    // lower.
    std::uint64_t releaseFrame = runtime.clock().frame + 1;
    runFrames(1);
    EXPECT_EQ(frames, std::vector<std::uint64_t>{releaseFrame});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Named start", "Count 2"}));
}

TEST_F(PointerEventsTest, TheButtonsImageShowsTheSpriteOfItsState) {
    auto& root = buildHud();
    auto* startImage = root.findChild("Start")->getComponent<engine::Image>();
    auto* lockedImage = root.findChild("Locked")->getComponent<engine::Image>();
    // A frame has to pass before the button has applied its state to the image.
    runFrames(1);
    EXPECT_EQ(startImage->displayedSprite(), nullptr);
    // Checked with ASSERT because the next line dereferences the sprite; an EXPECT would carry on
    // into a null pointer.
    ASSERT_TRUE(lockedImage->displayedSprite());
    EXPECT_EQ(lockedImage->displayedSprite()->name, "ui_icon");

    press({640, 360});
    ASSERT_TRUE(startImage->displayedSprite());
    EXPECT_EQ(startImage->displayedSprite()->name, "ui_icon");
    // The finger is lifted over the button, yet the sprite goes back to none and not to
    // "ui_icon_on": a touch that has ended does not count as hovering.
    release({640, 360});
    EXPECT_EQ(startImage->displayedSprite(), nullptr);

    // A mouse resting over it highlights it (desktop).
    runtime.input().mouseMove({600, 350});
    runFrames(1);
    ASSERT_TRUE(startImage->displayedSprite());
    EXPECT_EQ(startImage->displayedSprite()->name, "ui_icon_on");
    runtime.input().mouseMove({10, 10});
    runFrames(1);
    EXPECT_EQ(startImage->displayedSprite(), nullptr);
}

TEST_F(PointerEventsTest, AButtonDrawnWithoutSpritesTakesItsPressedColourWhilePressed) {
    auto& root = buildHud();
    // With Cover in place the press would never reach Covered.
    root.findChild("Cover")->setActive(false);
    auto* image = root.findChild("Covered")->getComponent<engine::Image>();
    runFrames(1);
    const engine::Color normal{0.2f, 0.2f, 0.2f, 1};
    EXPECT_EQ(image->color, normal);
    press({1040, 360});
    EXPECT_EQ(image->color, (engine::Color{0.8f, 0.6f, 0.4f, 1}));
    release({1040, 360});
    EXPECT_EQ(image->color, normal) << "its own colour comes back";
    press({1040, 360});
    // The button gets no release while it is hidden, so the pressed colour has to be undone by the
    // deactivation. Otherwise the image would still be tinted when shown again.
    root.findChild("Covered")->setActive(false); // hidden while pressed
    runFrames(1);
    EXPECT_EQ(image->color, normal);
}

TEST_F(PointerEventsTest, ASliderFollowsTheFingerAndAToggleFlipsOnEachClick) {
    auto& root = buildHud();
    auto* volume = root.findChild("Volume")->getComponent<engine::Slider>();
    // The slider spans x 440..840, so a press at 540 gives (540 - 440) / 400 = 0.25 at once,
    // without any movement.
    press({540, 160});
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
    moveTo({740, 100}); // off the rectangle vertically: still follows along x
    EXPECT_FLOAT_EQ(volume->value(), 0.75f);
    // Beyond the right end the value stops at 1 instead of reaching (1200 - 440) / 400 = 1.9.
    moveTo({1200, 160});
    EXPECT_FLOAT_EQ(volume->value(), 1.0f);
    release({1200, 160});
    // The finger is already up, so this move must leave the value alone. At 500 a live drag would
    // have set 0.15.
    moveTo({500, 160});
    EXPECT_FLOAT_EQ(volume->value(), 1.0f);
    // Three entries and no more: the release at 1200 left the value at 1, and an unchanged value
    // is not notified.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"Amount 0.250000", "Amount 0.750000", "Amount 1.000000"}));

    calls().clear();
    auto* toggle = root.findChild("Switch")->getComponent<engine::Toggle>();
    tap({240, 160});
    EXPECT_TRUE(toggle->isOn());
    tap({240, 160});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(calls(), (std::vector<std::string>{"Flag on", "Flag off"}));
}

TEST_F(PointerEventsTest, AClickTriggersEntriesCanBeReplacedAtRunTimeEvenByTheirOwnCallback) {
    auto& root = buildHud();
    auto* trigger = root.findChild("Slot")->getComponent<engine::ClickTrigger>();
    std::vector<std::string> clicked;
    // The first callback overwrites the list that holds it while it is being called, so the
    // dispatch must not rely on that list afterwards. The replacement takes effect from the next
    // tap: one tap gives "first" alone, not both.
    trigger->entries = {engine::ClickEntry::calling(engine::PointerEventKind::PointerClick, [&] {
        clicked.push_back("first");
        trigger->entries = {engine::ClickEntry::calling(engine::PointerEventKind::PointerClick,
                                                        [&] { clicked.push_back("second"); })};
    })};
    tap({1040, 160});
    tap({1040, 160});
    EXPECT_EQ(clicked, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(calls().empty()); // content's entry was replaced
}

TEST_F(PointerEventsTest, OnlyOnePointerEventsActsWhenTwoAreActive) {
    buildHud();
    // This object has no canvas or widgets; it only adds a second active PointerEvents to the
    // world. If both handled the tap, the list would hold four strings instead of two.
    build({{"name", "SecondEvents"}, {"components", {{{"type", "PointerEvents"}}}}});
    tap({640, 360});
    EXPECT_EQ(calls(), (std::vector<std::string>{"Named start", "Count 2"}));
}

TEST_F(PointerEventsTest, AFailingBindingIsLoggedAndTheNextStillRuns) {
    nlohmann::json root = hud();
    // Index 0 is Start and component 2 its button, so the three calls replace the normal onClick
    // before anything is built.
    root["children"][0]["components"][2]["onClick"] = {call("Fail"), call("Later"), call("Ping")};
    build(root);
    tap({640, 360});
    EXPECT_TRUE(log.contains(
        "Failure in Start.Button.onClick -> UiProbe.Fail: runtime_error: the operation failed"));
    // "Ping" comes before "Later" although it is bound after it: "Later" is a sequence that waits
    // a frame, and the bindings behind it do not wait for it.
    EXPECT_EQ(calls(), std::vector<std::string>{"Ping"});
    runFrames(1); // the bound sequence resumes a frame later
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping", "Later"}));
}

// Bindings are checked while the object is being built, not when the button is clicked, so no tap
// is needed. Each message gives the list index and the key at fault.
TEST_F(PointerEventsTest, BadBindingsAreContentErrorsNamingTheField) {
    struct BadCase {
        const char* what;
        nlohmann::json binding;
        std::string message;
    };
    const std::vector<BadCase> cases = {
        {"unknown type",
         {{"target", "."}, {"component", "Nope"}, {"operation", "Ping"}},
         "field 'Button.onClick[0].component': no component type named 'Nope'"},
        {"unknown operation",
         {{"target", "."}, {"component", "UiProbe"}, {"operation", "Pong"}},
         "field 'Button.onClick[0].operation': UiProbe has no bound operation named 'Pong'"},
        {"argument of the wrong kind", call("Flag", "yes"),
         "field 'Button.onClick[0].argument': UiProbe.Flag takes a bool argument"},
        {"target without the component",
         {{"target", "Child"}, {"component", "UiProbe"}, {"operation", "Ping"}},
         "field 'Button.onClick[0].target': object 'Child' has no UiProbe"},
        {"no such target",
         {{"target", "Nowhere"}, {"component", "UiProbe"}, {"operation", "Ping"}},
         "field 'Button.onClick[0].target': no object at path 'Nowhere'"},
        {"missing operation",
         {{"target", "."}, {"component", "UiProbe"}},
         "a binding needs a string \"operation\""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            build({{"name", "Broken"},
                   {"components", {{{"type", "UiProbe"}}, button({{"onClick", {c.binding}}})}},
                   {"children", {{{"name", "Child"}}}}});
            // Reached only if build() returns normally. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "expected a content error";
        } catch (const engine::ContentError& error) {
            std::string what = error.what();
            // Looks for the text anywhere in the message, so words around it may change without
            // breaking the test.
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace
