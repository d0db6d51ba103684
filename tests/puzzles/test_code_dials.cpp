/*
 * Plays touch and mouse gestures on the lit safe's dials and checks the digit texts, the click
 * effect, the log and the saved state. DialTest opens the close-up and then empties the sound and
 * log records, so later checks see just what the test itself caused. A gesture within the band
 * moves its dial by one digit, and the safe then compares the dials with 2916, even after a press
 * that moved nothing. The step control and the reading of a dial's text are tested at the end.
 */
#include "platform/ui/button.hpp"
#include "puzzle_fixture.hpp"
#include "puzzles/safe_number_controller.hpp"

namespace {

enum class Pointer { Touch, Mouse };

// The lit safe open on the screen, so that its dials take gestures.
class DialTest : public PuzzleTest {
public:
    void openLitSafe() {
        start({SafeState::CLOSE_SAFE_LIGHT});
        safe().Show();
        runFrames(1);
        quiet();
        log.clear();
    }

    void setDials(const char* first, const char* second, const char* third, const char* fourth) {
        // Only the texts change here. The safe does not compare them until a gesture or the step
        // control follows.
        dial("First").text = first;
        dial("Second").text = second;
        dial("Third").text = third;
        dial("Fourth").text = fourth;
    }

    engine::Vec2 centreOf(const std::string& name) { return dial(name).screenRect()->centre(); }

    // A press at `from` and a release at `to`, a frame apart, as offsets from a dial's centre.
    void gesture(Pointer pointer, const std::string& name, engine::Vec2 from, engine::Vec2 to) {
        engine::InputState& input = runtime.input();
        const engine::Vec2 centre = centreOf(name);
        if (pointer == Pointer::Touch) {
            input.touchDown(0, centre + from);
            // The press gets a frame of its own; the move and the release then arrive together in
            // the next one.
            runFrames(1);
            input.touchMove(0, centre + to);
            input.touchUp(0, centre + to);
        } else {
            input.mouseDown(engine::MouseButton::Left, centre + from);
            runFrames(1);
            input.mouseMove(centre + to);
            input.mouseUp(engine::MouseButton::Left, centre + to);
        }
        runFrames(1);
    }

    SafeNumberController& controller(const std::string& name) {
        return on<SafeNumberController>("Hud/SafePanel/Dials/" + name);
    }
};

struct Gesture {
    const char* name;
    Pointer pointer;
    // Width of the band around the vertical in which a touch swipe counts; at 0 even a straight
    // swipe is refused.
    float delta;
    std::string shown;
    engine::Vec2 from;
    engine::Vec2 to;
    std::string after; // the dial's text afterwards
    // Empty when no swipe may be logged; the count of both swipe lines covers that case.
    std::string logLine;
};

class Gestures : public DialTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(Gestures, AGestureOverADialStepsItsDigitOnlyWithinTheBand) {
    const Gesture& g = GetParam();
    openLitSafe();
    controller("Second").isPC = g.pointer == Pointer::Mouse;
    controller("Second").delta = g.delta;
    dial("Second").text = g.shown;
    gesture(g.pointer, "Second", g.from, g.to);
    EXPECT_EQ(dial("Second").text, g.after);
    // A step is told from the change of text, so a row that expects one needs different texts
    // before and after, as 9 and 0.
    const bool stepped = g.after != g.shown;
    EXPECT_EQ(effects(),
              stepped ? std::vector<std::string>{"LEVEL_2/6"} : std::vector<std::string>{});
    EXPECT_EQ(log.count("up swipe") + log.count("down swipe"), stepped ? 1 : 0);
    if (!g.logLine.empty()) {
        EXPECT_TRUE(log.contains(g.logLine));
    }
    EXPECT_EQ(dial("First").text, "0") << "only the dial under the pointer reacts";
}

// The digits wrap both ways: up from 9 gives 0, down from 0 gives 9. A rise in y is an up swipe.
// The leaning touch moves by (20, 60), about 18 degrees from the vertical, and passes with delta
// 0.5. The first mouse row moves by (22, 60), about 20 degrees, and passes although delta is 0,
// while 45 degrees fails although delta is 0.9.
INSTANTIATE_TEST_SUITE_P(
    Dials, Gestures,
    ::testing::Values(
        Gesture{"TouchUpOverNine", Pointer::Touch, 0.5f, "9", {0, -30}, {0, 30}, "0", "up swipe"},
        Gesture{
            "TouchDownOverZero", Pointer::Touch, 0.5f, "0", {0, 30}, {0, -30}, "9", "down swipe"},
        Gesture{
            "TouchDownOverFive", Pointer::Touch, 0.5f, "5", {0, 30}, {0, -30}, "4", "down swipe"},
        Gesture{"TouchLeaningWithinItsBand",
                Pointer::Touch,
                0.5f,
                "4",
                {-10, -30},
                {10, 30},
                "5",
                "up swipe"},
        Gesture{"TouchWithoutABand", Pointer::Touch, 0.0f, "4", {0, -30}, {0, 30}, "4", ""},
        Gesture{"TouchEndingOutsideTheDial", Pointer::Touch, 0.5f, "4", {0, -30}, {0, 80}, "4", ""},
        // The mouse's band is fixed at 30 degrees from the vertical, whatever delta holds.
        Gesture{"MouseTwentyDegreesFromUp",
                Pointer::Mouse,
                0.0f,
                "4",
                {-11, -30},
                {11, 30},
                "5",
                "up swipe"},
        Gesture{"MouseFortyFiveDegrees", Pointer::Mouse, 0.9f, "4", {-30, -30}, {30, 30}, "4", ""},
        Gesture{"MouseWithoutMovement", Pointer::Mouse, 0.0f, "4", {0, 0}, {0, 0}, "4", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialTest, APressWithoutMovementStillLetsTheSafeCheck) {
    openLitSafe();
    // The dials already read 2916, so a touch that moves nothing is enough to make the safe check
    // and open.
    setDials("2", "9", "1", "6");
    gesture(Pointer::Touch, "Third", {0, 0}, {0, 0});
    EXPECT_EQ(effects(), std::vector<std::string>{}) << "no click";
    EXPECT_EQ(save().getSafeState(), SafeState::OPEN_SAFE);
}

TEST_F(DialTest, TheLastDialReachingItsDigitOpensTheSafe) {
    openLitSafe();
    // One short of 2916: the swipe turns the last 5 into 6, and the check after the step opens the
    // safe.
    setDials("2", "9", "1", "5");
    gesture(Pointer::Touch, "Fourth", {0, -30}, {0, 30});
    EXPECT_EQ(dial("Fourth").text, "6");
    EXPECT_EQ(safe().currentState, SafeState::OPEN_SAFE);
    EXPECT_EQ(save().getSafeState(), SafeState::OPEN_SAFE);
    EXPECT_FALSE(at("Hud/SafePanel/Dials").activeSelf());
    EXPECT_TRUE(at("Hud/SafePanel/SafeKey").activeSelf());
    EXPECT_EQ(picture(), "safe_open");
    EXPECT_EQ(voice(), "LEVEL_2/7");
}

TEST_F(DialTest, ADialWrittenWithAPrefixStepsButNeverMatches) {
    openLitSafe();
    setDials("2", "9", "1", "5");
    // The prefix becomes part of the text written back. A 6 with a space before it is not equal to
    // a plain 6, so the combination is not met although the number is right.
    controller("Fourth").spaces = " ";
    gesture(Pointer::Touch, "Fourth", {0, -30}, {0, 30});
    EXPECT_EQ(dial("Fourth").text, " 6");
    EXPECT_EQ(save().getSafeState(), SafeState::CLOSE_SAFE_LIGHT);
    gesture(Pointer::Touch, "Fourth", {0, -30}, {0, 30});
    EXPECT_EQ(dial("Fourth").text, " 7") << "the prefix is read past";
}

TEST_F(DialTest, ADialThatShowsNoNumberIsNotSteppedAndSaysSo) {
    openLitSafe();
    dial("Second").text = "x";
    gesture(Pointer::Touch, "Second", {0, -30}, {0, 30});
    EXPECT_EQ(dial("Second").text, "x");
    EXPECT_TRUE(logMentions("the dial 'Second' shows 'x', which is not a number"));
}

TEST_F(DialTest, TheStepControlCountsItsDialUpAndLetsTheSafeCheck) {
    openLitSafe();
    engine::Button& step = on<engine::Button>("Hud/SafePanel/Dials/StepFirst");
    for (auto [shown, after] : {std::pair{"3", "4"}, std::pair{"9", "0"}}) {
        dial("First").text = shown;
        quiet();
        step.click();
        EXPECT_EQ(dial("First").text, after);
        EXPECT_EQ(effects(), std::vector<std::string>{"LEVEL_2/6"});
    }
    // From 1916 one step up on the first dial gives 2916.
    setDials("1", "9", "1", "6");
    step.click();
    EXPECT_EQ(save().getSafeState(), SafeState::OPEN_SAFE);
}

TEST_F(DialTest, AStepControlNamingNoDialFailsWithThePath) {
    openLitSafe();
    NumberController2& stepper = on<NumberController2>("Hud/SafePanel/Dials/StepFirst");
    // A path that finds no dial throws, while a leading slash or a bare object name still finds
    // its dial.
    EXPECT_THROW(stepper.increaseNumberAt("Hud/SafePanel/Dials/Fifth"), std::invalid_argument);
    stepper.increaseNumberAt("/Hud/SafePanel/Dials/Third");
    stepper.increaseNumberAt("Fourth");
    EXPECT_EQ(dial("Third").text, "1");
    EXPECT_EQ(dial("Fourth").text, "1") << "a plain object name serves too";
}

TEST_F(PuzzleTest, DialTextsReadAsWholeNumbersWithWhiteSpaceAround) {
    engine::Text& text = *build({{"name", "Dial"}, {"components", {{{"type", "Text"}}}}})
                              .getComponent<engine::Text>();
    for (auto [shown, number] : {std::pair{"7", 7}, std::pair{"  7", 7}, std::pair{"7 ", 7},
                                 std::pair{"-1", -1}, std::pair{"10", 10}}) {
        text.text = shown;
        EXPECT_EQ(readDialNumber(text), number) << shown;
    }
    // Text after the digits, a gap behind the sign and text without digits are refused.
    // 12345678901 is refused too, being larger than a 32-bit int can hold.
    for (const char* bad : {"", " ", "x", "7a", "- 1", "12345678901"}) {
        text.text = bad;
        EXPECT_THROW(readDialNumber(text), std::invalid_argument) << bad;
    }
}

} // namespace
