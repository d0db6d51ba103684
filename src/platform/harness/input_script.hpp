#pragma once

#include "platform/input/input_state.hpp"
#include "platform/math.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A script that cannot be used: the message names the file, the line and what was expected.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PointerPhase { Down, Move, Up };

// One touch down in the frame at the event's time and up in the next frame.
struct TapEvent {
    Vec2 at;
};
// Down at `from`, a move every frame towards `to` over `seconds`, then up.
struct DragEvent {
    Vec2 from, to;
    double seconds = 0;
};
struct TouchEvent {
    PointerPhase phase = PointerPhase::Down;
    int fingerId = 0;
    Vec2 at;
};
struct MouseEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 at;
    MouseButton button = MouseButton::Left;
};
struct KeyEvent {
    bool down = true;
    std::string key;
};
// Press and release on the centre of the named active widget.
struct ClickEvent {
    std::string name;
};
// Turns the game camera's object to face the named world object.
struct LookAtEvent {
    std::string name;
};
// look-at, then a tap where the object's collider centre is seen.
struct TapObjectEvent {
    std::string name;
};
// Compares a key of the state dump (dotted for nested ones) with a value.
struct ExpectEvent {
    std::string key;
    nlohmann::json value;
};

using ScriptAction = std::variant<TapEvent, DragEvent, TouchEvent, MouseEvent, KeyEvent, ClickEvent,
                                  LookAtEvent, TapObjectEvent, ExpectEvent>;

struct ScriptEvent {
    double time = 0;  // seconds of game time
    int line = 0;     // 1-based line of the script file
    std::string text; // the event as written, without "at TIME" and comments
    ScriptAction action;
};

// Scripted input, one event per line: "at TIME EVENT ARGS...", '#' starts a comment, blank
// lines are skipped. The whole file is read and checked before a run starts; events are kept in
// time order, and in file order at the same time.
struct InputScript {
    std::string file;
    std::vector<ScriptEvent> events;

    static InputScript parse(std::string_view text, const std::string& file);
    // Reads and parses a file; an unreadable file is a ScriptError too.
    static InputScript load(const std::string& path);
};

// The value an `expect` line compares with: JSON when the text is JSON (numbers, true, false,
// null, "quoted strings"), else the text itself as a string (`expect room apt_1`).
nlohmann::json parseExpectedValue(std::string_view text);

// True when `actual` matches `expected`: numbers within 0.01, everything else exactly (objects
// and arrays element by element).
bool expectedValueMatches(const nlohmann::json& expected, const nlohmann::json& actual);

// The value at a dotted key ("view.yaw", "items.0"), or nullptr when there is none. A key that
// exists as written (dots and all) wins over the nested reading.
const nlohmann::json* findStateKey(const nlohmann::json& dump, std::string_view key);

} // namespace engine
