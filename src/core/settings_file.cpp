/*
 * Holds one cached copy of the settings and keeps the JSON file in line with it. current() fills
 * the cache, starting from the defaults and replacing what parse() accepts; update() edits a copy,
 * stores it, then writes at once or notes a pending path while a pointer is held. The pending path
 * is the only sign that the disk is behind the cache, and writeWhenReleased(), writePending() or
 * forget() settles it.
 */
#include "core/settings_file.hpp"

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// What was read, and from where: a new data folder (a test, a command line) is read anew.
struct Loaded {
    std::string path;
    // Empty until the first current() and again after forget(); an unusable file still leaves
    // defaults here.
    std::optional<StoredSettings> settings;
    // Where a change held back for a pointer goes, or empty when none waits.
    std::string pendingPath;
};

// A static inside the function is built on the first call, so code running during static
// initialisation can use it too.
Loaded& loaded() {
    static Loaded state;
    return state;
}

// current() builds this on each call and compares it with the cached path, which is how a changed
// data folder is noticed.
std::string readPath() {
    return engine::persistentDataPathWithoutCreating() + "/settings.json";
}

void addFault(std::string& fault, const std::string& field) {
    fault += (fault.empty() ? "" : ", ") + field;
}

// A number within [low, high] under `key`, else the default (and the key named in `fault`).
void readUnit(const nlohmann::json& root, const char* key, float low, float high, float& into,
              std::string& fault) {
    // A missing key is no fault: the default stays without a warning, so a file written before the
    // field existed still loads.
    if (!root.contains(key)) {
        return;
    }
    const nlohmann::json& value = root[key];
    // is_number() has to come first, since get<double>() throws on a string or an object. A value
    // out of range is refused, not clamped: a sensitivity of 5 is above 3, so the default 0.5
    // stays.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < low ||
        value.get<double>() > high) {
        addFault(fault, key);
        return;
    }
    into = value.get<float>();
}

void readBool(const nlohmann::json& root, const char* key, bool& into, std::string& fault) {
    if (!root.contains(key)) {
        return;
    }
    if (!root[key].is_boolean()) {
        addFault(fault, key);
        return;
    }
    into = root[key].get<bool>();
}

void readWindow(const nlohmann::json& root, std::optional<StoredSettings::Window>& into,
                std::string& fault) {
    if (!root.contains("window") || root["window"].is_null()) {
        return;
    }
    const nlohmann::json& window = root["window"];
    // Filled aside and copied to `into` only at the end, so a window with one bad part is dropped
    // whole.
    StoredSettings::Window read;
    const std::pair<const char*, int*> parts[] = {
        {"x", &read.x}, {"y", &read.y}, {"width", &read.width}, {"height", &read.height}};
    for (const auto& [key, value] : parts) {
        // contains() has to pass before the lookup, because operator[] on a const json is
        // undefined for a missing key. A fractional 640.5 is not an integer and fails as well.
        if (!window.is_object() || !window.contains(key) || !window[key].is_number_integer()) {
            addFault(fault, "window");
            return;
        }
        *value = window[key].get<int>();
    }
    // A window too small to use is what a crash in the middle of a resize may leave.
    if (read.width < 320 || read.height < 200 || read.width > 16384 || read.height > 16384) {
        // 319 by 200 is refused and 320 by 200 kept. The position has no limits here, so a
        // negative x passes.
        addFault(fault, "window");
        return;
    }
    into = read;
}

// A finger on the screen or a mouse button down: a slider may be dragging.
bool pointerHeld() {
    // With no runtime there is no input to ask; nothing counts as held and update() writes at
    // once.
    if (!engine::Runtime::exists()) {
        return false;
    }
    const engine::InputState& input = engine::Runtime::current().input();
    for (const engine::Touch& touch : input.touches) {
        // A touch that has just ended or been cancelled may still be listed, and must not hold the
        // write back.
        if (touch.phase != engine::TouchPhase::Ended &&
            touch.phase != engine::TouchPhase::Canceled) {
            return true;
        }
    }
    return input.mouseButton(engine::MouseButton::Left) ||
           input.mouseButton(engine::MouseButton::Right) ||
           input.mouseButton(engine::MouseButton::Middle);
}

void writeNow(const std::string& where, const StoredSettings& settings) {
    // Only FileError stops here; another exception goes on to the caller.
    try {
        engine::writeTextFileAtomically(where, SettingsFile::format(settings));
    } catch (const engine::FileError& error) {
        engine::Log::warning("Settings file " + error.path() + " not written: " + error.reason());
    }
}

// The range the look speed slider offers, with room for a hand-edited value.
constexpr float kLowestSensitivity = 0.05f;
constexpr float kHighestSensitivity = 3.0f;

} // namespace

std::string SettingsFile::path() {
    return engine::persistentDataPath() + "/settings.json";
}

StoredSettings SettingsFile::parse(const std::string& text, std::string& fault) {
    fault.clear();
    StoredSettings settings;
    // The last argument turns exceptions off: bad text comes back as a discarded value, which the
    // next test catches.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fault = "not a JSON object";
        return settings;
    }
    readUnit(root, "sensitivity", kLowestSensitivity, kHighestSensitivity, settings.sensitivity,
             fault);
    readBool(root, "inversion", settings.inversion, fault);
    readUnit(root, "musicVolume", 0, 1, settings.musicVolume, fault);
    readUnit(root, "effectsVolume", 0, 1, settings.effectsVolume, fault);
    readBool(root, "largeSubtitles", settings.largeSubtitles, fault);
    readBool(root, "hints", settings.hints, fault);
    readBool(root, "gyroLook", settings.gyroLook, fault);
    readWindow(root, settings.window, fault);
    return settings;
}

std::string SettingsFile::format(const StoredSettings& settings) {
    nlohmann::json root = {{"sensitivity", settings.sensitivity},
                           {"inversion", settings.inversion},
                           {"musicVolume", settings.musicVolume},
                           {"effectsVolume", settings.effectsVolume},
                           {"largeSubtitles", settings.largeSubtitles},
                           {"hints", settings.hints},
                           {"gyroLook", settings.gyroLook}};
    // Without a window the key is left out, which readWindow takes as unset, so parsing the text
    // again gives no window either.
    if (settings.window) {
        root["window"] = {{"x", settings.window->x},
                          {"y", settings.window->y},
                          {"width", settings.window->width},
                          {"height", settings.window->height}};
    }
    return root.dump(1) + "\n";
}

// The reference points into the cache: a later update() changes what it shows, and forget() leaves
// it dangling. Copy the settings to keep them.
const StoredSettings& SettingsFile::current() {
    const std::string where = readPath();
    Loaded& state = loaded();
    std::optional<StoredSettings>& settings = state.settings;
    if (settings && state.path == where) {
        return *settings;
    }
    // The path and the defaults are stored before the read, so a file that fails is not read, and
    // warned about, again at each call.
    state.path = where;
    settings = StoredSettings{};
    try {
        if (std::optional<std::string> text = engine::readTextFile(where)) {
            std::string fault;
            settings = parse(*text, fault);
            if (!fault.empty()) {
                engine::Log::warning("Settings file " + where + ": " + fault +
                                     " unusable, the defaults stand in");
            }
        }
    } catch (const engine::FileError& error) {
        engine::Log::warning("Settings file " + error.path() + ": " + error.reason() +
                             ", the defaults stand in");
    }
    return *settings;
}

void SettingsFile::update(const std::function<void(StoredSettings&)>& change) {
    StoredSettings next = current();
    change(next);
    // The copy is compared with the cache, which current() has just filled: setting sensitivity to
    // 0.5 when it is already 0.5 writes nothing.
    if (next == *loaded().settings) {
        return;
    }
    loaded().settings = next;
    if (pointerHeld()) {
        // The path is taken now, not at release, so that forget() can still write to the old
        // folder after a switch; it has to run before the next current(), which replaces the
        // cached settings.
        loaded().pendingPath = path();
        return;
    }
    // `next` was built on the cached settings and so includes a change held back earlier; this one
    // write covers both.
    loaded().pendingPath.clear();
    writeNow(path(), next);
}

void SettingsFile::writeWhenReleased() {
    if (!loaded().pendingPath.empty() && !pointerHeld()) {
        writePending();
    }
}

void SettingsFile::writePending() {
    Loaded& state = loaded();
    if (state.pendingPath.empty() || !state.settings) {
        return;
    }
    // A moved-from string has no specified content, hence the clear(). It comes before the write,
    // so a failed write is not tried again every frame.
    const std::string where = std::move(state.pendingPath);
    state.pendingPath.clear();
    writeNow(where, *state.settings);
}

void SettingsFile::forget() {
    // Has to come before the reset, since writePending() writes from the cached settings.
    writePending();
    loaded().settings.reset();
}
