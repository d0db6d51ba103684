/*
 * Turns the text of an input script into events ordered by time, and looks up and compares the
 * state values that a script expects. InputScript::parse cuts the text into lines, strips comments
 * and gives each remaining line to a LineReader, which hands out its words from left to right.
 * readAction chooses the event by its verb and takes the words that its form needs. A line that
 * does not fit throws a ScriptError with file and line, so a script is accepted whole or not at
 * all. The JSON functions at the end serve the expected values: one reads them, one finds the
 * actual value by a dotted key, one compares the two.
 */
#include "platform/harness/input_script.hpp"

#include "platform/bounded_json.hpp"

#include "platform/files.hpp"
#include "platform/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// Everything before an unquoted '#'.
std::string_view withoutComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes a backslash takes the next character with it, so \" does not end the
        // quoted text and a '#' after it stays.
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// '\n' is absent because parse has already cut the text there. '\r' is present so that lines
// ending in "\r\n" lose it in trim.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first word; `rest` keeps what follows, untrimmed on the right.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) {
        ++end;
    }
    // An empty word means that nothing is left on the line. The word is a view into the script's
    // text, not a copy.
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// An hour of game time: far beyond the whole game played through by a script, and short enough
// that a run always ends.
constexpr double kLongestScriptSeconds = 3600;

std::string secondsText(double seconds) {
    // The cast drops the decimals, so messages say "3600" and not "3600.000000".
    return std::to_string(static_cast<long long>(seconds));
}

std::optional<double> toNumber(std::string_view word) {
    // A leading '+' is dropped, so "+2.5" reads as "2.5".
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
    }
    return parseDecimal(word);
}

// Reads the words of one event line and reports what was expected when they do not fit.
class LineReader {
public:
    // Keeps a reference to the file name and a view of the line, so both must outlive the reader.
    LineReader(const std::string& file, int line, std::string_view rest)
        : file_(file), line_(line), rest_(rest) {}

    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    // The result is never empty, since a line that ends too early throws; callers can compare the
    // word at once. `expected` serves only the message.
    std::string_view word(const char* expected) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) {
            fail(std::string("expected ") + expected + ", but the line ends here");
        }
        return w;
    }
    double number(const char* expected) {
        std::string_view w = word(expected);
        std::optional<double> value = toNumber(w);
        if (!value) {
            fail(std::string("expected ") + expected + " (a number), got '" + std::string(w) + "'");
        }
        return *value;
    }
    float coordinate(const char* expected) { return static_cast<float>(number(expected)); }
    Vec2 point(const char* x, const char* y) {
        // Each call takes the next word of the line, so X has to be read before Y.
        float px = coordinate(x);
        return {px, coordinate(y)};
    }
    int wholeNumber(const char* expected) {
        std::string_view w = word(expected);
        int value = 0;
        auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
        // The whole word must be used up: "3x" and "1.5" stop early and fail, and a number too
        // large for int gives an error. Unlike number(), this takes no leading '+'.
        if (error != std::errc() || end != w.data() + w.size()) {
            fail(std::string("expected ") + expected + " (a whole number), got '" + std::string(w) +
                 "'");
        }
        return value;
    }
    bool atEnd() { return trim(rest_).empty(); }
    // Comes after the last word of a form, so that surplus words are reported instead of being
    // dropped unseen.
    void end(const char* form) {
        if (!atEnd()) {
            fail("unexpected '" + std::string(trim(rest_)) + "' after the event: expected " + form);
        }
    }
    std::string_view restOfLine() { return trim(rest_); }

private:
    const std::string& file_;
    int line_;
    std::string_view rest_;
};

PointerPhase pointerPhase(LineReader& reader, std::string_view word, const char* event) {
    if (word == "down") {
        return PointerPhase::Down;
    }
    if (word == "move") {
        return PointerPhase::Move;
    }
    if (word == "up") {
        return PointerPhase::Up;
    }
    reader.fail(std::string("expected '") + event + " down', '" + event + " move' or '" + event +
                " up', got '" + std::string(word) + "'");
}

MouseButton mouseButton(LineReader& reader, std::string_view word) {
    if (word == "left") {
        return MouseButton::Left;
    }
    if (word == "right") {
        return MouseButton::Right;
    }
    if (word == "middle") {
        return MouseButton::Middle;
    }
    reader.fail("expected a mouse button (left, right or middle), got '" + std::string(word) + "'");
}

std::string objectName(LineReader& reader, const char* verb) {
    // A name is a single word: "click Red Door" reads "Red" and then fails on the surplus "Door".
    std::string name(reader.word("an object name"));
    reader.end((std::string(verb) + " NAME").c_str());
    return name;
}

// Expects the reader to stand just after the verb. Each branch reads its words in the order in
// which the form lists them, then checks that the line has ended.
ScriptAction readAction(LineReader& reader, std::string_view verb) {
    if (verb == "tap") {
        TapEvent tap{reader.point("X", "Y")};
        reader.end("tap X Y");
        return tap;
    }
    if (verb == "drag") {
        DragEvent drag;
        drag.from = reader.point("X1", "Y1");
        drag.to = reader.point("X2", "Y2");
        drag.seconds = reader.number("the drag's duration in seconds");
        // Zero is allowed.
        if (drag.seconds < 0 || drag.seconds > kLongestScriptSeconds) {
            reader.fail("expected a duration from 0 to " + secondsText(kLongestScriptSeconds) +
                        " seconds for the drag");
        }
        reader.end("drag X1 Y1 X2 Y2 SECONDS");
        return drag;
    }
    if (verb == "touch") {
        TouchEvent touch;
        touch.phase = pointerPhase(reader, reader.word("down, move or up"), "touch");
        touch.fingerId = reader.wholeNumber("a touch ID");
        touch.at = reader.point("X", "Y");
        reader.end("touch down|move|up ID X Y");
        return touch;
    }
    if (verb == "mouse") {
        MouseEvent mouse;
        mouse.phase = pointerPhase(reader, reader.word("down, move or up"), "mouse");
        mouse.at = reader.point("X", "Y");
        // The button is optional; without one, `mouse` keeps the button it was created with.
        if (!reader.atEnd()) {
            mouse.button = mouseButton(reader, reader.word("a mouse button"));
        }
        reader.end("mouse down|up|move X Y [left|right|middle]");
        return mouse;
    }
    if (verb == "key") {
        std::string_view phase = reader.word("down or up");
        if (phase != "down" && phase != "up") {
            reader.fail("expected 'key down NAME' or 'key up NAME', got 'key " +
                        std::string(phase) + "'");
        }
        // The check above leaves only two words, so anything other than "down" means up.
        KeyEvent key{phase == "down", std::string(reader.word("a key name"))};
        reader.end("key down|up NAME");
        return key;
    }
    if (verb == "click") {
        return ClickEvent{objectName(reader, "click")};
    }
    if (verb == "look-at") {
        return LookAtEvent{objectName(reader, "look-at")};
    }
    if (verb == "tap-object") {
        return TapObjectEvent{objectName(reader, "tap-object")};
    }
    if (verb == "expect") {
        ExpectEvent expect;
        expect.key = std::string(reader.word("a state key"));
        // The value is the whole rest of the line, so it may contain spaces, as in "expect
        // position [1, 2]". A '#' in it must stand in quotes, or it has already been cut off as a
        // comment.
        std::string_view value = reader.restOfLine();
        if (value.empty()) {
            reader.fail("expected 'expect KEY VALUE', but the value is missing");
        }
        expect.value = parseExpectedValue(value);
        return expect;
    }
    reader.fail("unknown event '" + std::string(verb) +
                "': expected tap, drag, touch, mouse, key, click, look-at, tap-object or expect");
}

} // namespace

InputScript InputScript::parse(std::string_view text, const std::string& file) {
    InputScript script;
    script.file = file;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline: substr then returns all that is left, and the text is
        // emptied so that the loop ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // real place in the file.
        ++lineNumber;

        std::string_view content = trim(withoutComment(line));
        if (content.empty()) {
            continue;
        }
        LineReader reader(file, lineNumber, content);
        if (reader.word("'at TIME EVENT'") != "at") {
            reader.fail("expected 'at TIME EVENT', got '" + std::string(content) + "'");
        }
        double time = reader.number("the event's time in seconds");
        if (time < 0 || time > kLongestScriptSeconds) {
            reader.fail("expected a time from 0 to " + secondsText(kLongestScriptSeconds) +
                        " seconds");
        }
        std::string_view verb = reader.word("an event after the time");
        // `verb` is a view into `content`, so the distance between the two pointers is its offset.
        // In "at 2 tap 10 20" that is 5, and the event's text is "tap 10 20".
        std::string_view eventText = trim(content.substr(verb.data() - content.data()));
        ScriptEvent event{time, lineNumber, std::string(eventText), readAction(reader, verb)};
        script.events.push_back(std::move(event));
    }
    // Lines may stand in any order of time. The sort is stable, so events with the same time keep
    // the order of the file, and an expect written after a tap at 2 seconds stays after it.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = readTextFile(path);
    } catch (const FileError& error) {
        throw ScriptError(path + ": cannot read the input script: " + error.reason());
    }
    if (!text) {
        throw ScriptError(path + ": no such input script");
    }
    // The events hold their own strings, so the text may go away when this returns.
    return parse(*text, path);
}

nlohmann::json parseExpectedValue(std::string_view text) {
    try {
        // Thus 12 and true become a JSON number and a boolean, "12" in quotes stays a string, and
        // a bare word such as open becomes a string as well.
        return parseBoundedJson(text);
    } catch (const JsonTextError&) {
        return std::string(text); // a bare word, or anything else that is no JSON value
    }
}

bool expectedValueMatches(const nlohmann::json& expected, const nlohmann::json& actual) {
    if (expected.is_number() && actual.is_number()) {
        // Numbers match within 0.01, whether whole or fractional. The extra 1e-9 absorbs rounding:
        // 1.01 - 1 comes out slightly above 0.01 in a double, yet 1.01 must match 1.
        return std::abs(expected.get<double>() - actual.get<double>()) <= 0.01 + 1e-9;
    }
    if (expected.is_array() && actual.is_array()) {
        // The sizes are compared first because std::equal gets no end for `actual` and would read
        // past a shorter array. Elements are compared by this same function, so the tolerance
        // holds at every depth.
        return expected.size() == actual.size() &&
               std::equal(expected.begin(), expected.end(), actual.begin(),
                          [](const auto& e, const auto& a) { return expectedValueMatches(e, a); });
    }
    if (expected.is_object() && actual.is_object()) {
        // With equal sizes, finding every expected key also proves that `actual` has no others.
        if (expected.size() != actual.size()) {
            return false;
        }
        for (const auto& [key, value] : expected.items()) {
            auto found = actual.find(key);
            if (found == actual.end() || !expectedValueMatches(value, *found)) {
                return false;
            }
        }
        return true;
    }
    // Values of different kinds end here and differ, such as the string "5" and the number 5.
    return expected == actual;
}

// Follows a dotted key one part at a time: "doors.1.open" finds "doors", takes element 1 if that
// is an array, then looks up "open" in it. The result points into `dump` and lasts only as long as
// it does; nullptr means that some part was not found.
const nlohmann::json* findStateKey(const nlohmann::json& dump, std::string_view key) {
    if (dump.is_object()) {
        // The whole key is tried before it is split, so a key that itself contains a dot can be
        // found. Since the split is at the first dot, only the last part of a path may contain
        // dots.
        auto whole = dump.find(std::string(key));
        if (whole != dump.end()) {
            return &*whole;
        }
    }
    std::size_t dot = key.find('.');
    if (dot == std::string_view::npos) {
        if (dump.is_array()) {
            std::size_t index = 0;
            auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
            // An index must be digits to its end and inside the array: "1x", "-1" and, for an
            // array of three, "3" all find nothing.
            if (error == std::errc() && end == key.data() + key.size() && index < dump.size()) {
                return &dump[index];
            }
        }
        return nullptr;
    }
    const nlohmann::json* head = findStateKey(dump, key.substr(0, dot));
    return head ? findStateKey(*head, key.substr(dot + 1)) : nullptr;
}

} // namespace engine
