/*
 * Pins down how input scripts are read and how their expectations are judged. Script text goes
 * through InputScript::parse and becomes events with a line number, a time, the event's text and a
 * typed action, while bad text has to throw a ScriptError. The later tests take the parts of an
 * expectation singly: parseExpectedValue turns words into JSON, findStateKey looks up a key in a
 * state dump, and expectedValueMatches compares two values. The tests share no state.
 */
#include "platform/harness/input_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::InputScript;
using engine::ScriptError;
using nlohmann::json;

TEST(InputScript, ReadsEveryKindOfEvent) {
    InputScript script = InputScript::parse(R"(# a comment line
at 1.5 tap 640 360                 # one touch down and up
at 2 drag 640 360 900 360 0.8

at 3.0 touch move 2 100 110
at 4 mouse down 100 100 right
at 4.1 mouse move 120 100
at 5 key down Escape
at 6 click InventoryIcon
at 7 look-at DoorToBedroom
at 7.5 tap-object DoorToBedroom
at 9 expect view.yaw 90
)",
                                            "s.txt");
    // The checks below index up to e[9], so the test has to stop here if the count is wrong. Of
    // the 12 lines, the comment and the blank one give no event.
    ASSERT_EQ(script.events.size(), 10u);
    const auto& e = script.events;

    EXPECT_EQ(e[0].line, 2);
    EXPECT_DOUBLE_EQ(e[0].time, 1.5);
    EXPECT_EQ(e[0].text, "tap 640 360");
    EXPECT_EQ(std::get<engine::TapEvent>(e[0].action).at, (engine::Vec2{640, 360}));

    auto drag = std::get<engine::DragEvent>(e[1].action);
    EXPECT_EQ(drag.from, (engine::Vec2{640, 360}));
    EXPECT_EQ(drag.to, (engine::Vec2{900, 360}));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.8);

    auto touch = std::get<engine::TouchEvent>(e[2].action);
    EXPECT_EQ(e[2].line, 5);
    EXPECT_EQ(touch.phase, engine::PointerPhase::Move);
    EXPECT_EQ(touch.fingerId, 2);

    EXPECT_EQ(std::get<engine::MouseEvent>(e[3].action).button, engine::MouseButton::Right);
    // The move names no button and reads as the left one.
    EXPECT_EQ(std::get<engine::MouseEvent>(e[4].action).button, engine::MouseButton::Left);
    EXPECT_EQ(std::get<engine::KeyEvent>(e[5].action).key, "Escape");
    EXPECT_EQ(std::get<engine::ClickEvent>(e[6].action).name, "InventoryIcon");
    EXPECT_EQ(std::get<engine::LookAtEvent>(e[7].action).name, "DoorToBedroom");
    EXPECT_EQ(std::get<engine::TapObjectEvent>(e[8].action).name, "DoorToBedroom");
    auto expect = std::get<engine::ExpectEvent>(e[9].action);
    EXPECT_EQ(expect.key, "view.yaw");
    // The value is the number 90, not the string "90", which would not match a numeric yaw.
    EXPECT_EQ(expect.value, json(90));
}

TEST(InputScript, KeepsTimeOrderAndFileOrderWithinATime) {
    InputScript script =
        InputScript::parse("at 2 key down B\nat 1 key down A\nat 2 key down C\n", "s.txt");
    std::vector<int> lines;
    for (const auto& event : script.events) {
        lines.push_back(event.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{2, 1, 3}));
}

TEST(InputScript, BadLinesNameTheFileTheLineAndWhatWasExpected) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The time limits are tested just outside, at 3600.5, and far outside, at 1e300. NaN has its
    // own row because it compares false with both limits, so a plain range test could let it
    // through.
    const std::vector<Case> cases = {
        {"tap 1 2", "expected 'at TIME EVENT', got 'tap 1 2'"},
        {"at soon tap 1 2", "expected the event's time in seconds (a number), got 'soon'"},
        {"at -1 tap 1 2", "expected a time from 0 to 3600 seconds"},
        {"at 1e300 tap 1 2", "expected a time from 0 to 3600 seconds"},
        {"at 3600.5 tap 1 2", "expected a time from 0 to 3600 seconds"},
        {"at 1", "expected an event after the time, but the line ends here"},
        {"at 1 tapp 1 2", "unknown event 'tapp': expected tap, drag"},
        {"at 1 tap 10", "expected Y, but the line ends here"},
        {"at 1 tap 10 20 30", "unexpected '30' after the event: expected tap X Y"},
        {"at 1 drag 0 0 10 10", "expected the drag's duration in seconds, but the line ends"},
        {"at 1 drag 0 0 10 10 -2", "expected a duration from 0 to 3600 seconds"},
        {"at 1 drag 0 0 10 10 1e300", "expected a duration from 0 to 3600 seconds"},
        {"at 1 touch press 0 1 1", "expected 'touch down', 'touch move' or 'touch up'"},
        {"at 1 touch down one 1 1", "expected a touch ID (a whole number), got 'one'"},
        {"at 1 mouse down 1 1 thumb", "expected a mouse button (left, right or middle)"},
        {"at 1 key hold A", "expected 'key down NAME' or 'key up NAME'"},
        {"at 1 click", "expected an object name, but the line ends here"},
        {"at 1 look-at Door Two", "unexpected 'Two' after the event: expected look-at NAME"},
        {"at 1 expect room", "expected 'expect KEY VALUE', but the value is missing"},
        {"at nan tap 1 2", "(a number), got 'nan'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            InputScript::parse("at 0 key down A\n\n" + c.line + "\n", "dir/script.txt");
            // Reached only when parse did not throw.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            std::string text = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the file and the line have to open the message.
            EXPECT_EQ(text.rfind("dir/script.txt:3: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

// load reports a missing file with the same type that parse throws, so a caller can handle both
// with one catch.
TEST(InputScript, MissingFileIsAScriptErrorNamingIt) {
    try {
        InputScript::load("/nonexistent/dir/input.txt");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/dir/input.txt"), std::string::npos);
    }
}

TEST(InputScript, ExpectedValuesAreJsonOrBareStrings) {
    struct Case {
        std::string text;
        json value;
    };
    // Text that is valid JSON keeps its JSON type, and the rest becomes a string. Quotes are how a
    // script asks for a string that would otherwise read as something else: null is the null
    // value, "null" in quotes is the word.
    const std::vector<Case> cases = {
        {"apt_1", "apt_1"},
        {"\"apt 1\"", "apt 1"},
        {"12.5", 12.5},
        {"true", true},
        {"null", nullptr},
        {"\"null\"", "null"},
        {"[1, \"a\"]", {1, "a"}},
        {"two words", "two words"},
        // Too deep to be a value of the dump: kept as the word it is.
        {std::string(30000, '['), std::string(30000, '[')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parseExpectedValue(c.text), c.value) << c.text;
    }
}

TEST(InputScript, ValuesMatchWithNumbersWithinOneHundredth) {
    struct Case {
        json expected, actual;
        bool matches;
    };
    // A difference of 0.009 passes and one of 0.02 does not. The tolerance also holds inside
    // objects and arrays, as with 89.995 against 90, but their keys and lengths have to agree, and
    // a number never equals a string or a boolean here.
    const std::vector<Case> cases = {
        {90, 90.009, true},
        {90, 90.02, false},
        {1, 1.0, true},
        {"apt_1", "apt_1", true},
        {"1", 1, false},
        {true, 1, false},
        {nullptr, nullptr, true},
        {nullptr, "x", false},
        {json{{"yaw", 90}}, json{{"yaw", 89.995}}, true},
        {json{{"yaw", 90}}, json{{"yaw", 90}, {"pitch", 0}}, false},
        {json{1, 2}, json{1, 2.001}, true},
        {json{1, 2}, json{1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::expectedValueMatches(c.expected, c.actual), c.matches)
            << c.expected.dump() << " vs " << c.actual.dump();
    }
}

TEST(InputScript, DottedKeysReachNestedValues) {
    // In this notation a list of pairs that start with a string becomes an object, while a plain
    // list such as the items becomes an array.
    json dump = {{"view", {{"yaw", 30}}}, {"items", {"Phone", "Knife"}}, {"a.b", 1}};
    // A null result would be dereferenced on the next line, so this check has to stop the test.
    ASSERT_NE(engine::findStateKey(dump, "view.yaw"), nullptr);
    EXPECT_EQ(*engine::findStateKey(dump, "view.yaw"), 30);
    // Array positions count from 0, so items.1 is the second item, and items.2 below is just past
    // the end.
    EXPECT_EQ(*engine::findStateKey(dump, "items.1"), "Knife");
    // There is no "a" to descend into: a key that itself contains a dot is also found by its full
    // name.
    EXPECT_EQ(*engine::findStateKey(dump, "a.b"), 1);
    EXPECT_EQ(engine::findStateKey(dump, "view.pitch"), nullptr);
    EXPECT_EQ(engine::findStateKey(dump, "items.2"), nullptr);
    EXPECT_EQ(engine::findStateKey(dump, "room"), nullptr);
}

} // namespace
