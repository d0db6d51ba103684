#pragma once

#include <functional>
#include <optional>
#include <string>

// What the player chose on a settings panel, kept apart from the save so that starting over
// never resets it: the look (speed, inversion, the phone's turns), the two volumes, the subtitle
// size and where the desktop window was.
struct StoredSettings {
    static constexpr float kDefaultSensitivity = 0.5f;

    struct Window {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Window&) const = default;
    };

    float sensitivity = kDefaultSensitivity;
    bool inversion = false;
    float musicVolume = 1;
    float effectsVolume = 1;
    bool largeSubtitles = false;
    // Whether a stuck player hears a hint line after a while; on for a file from before it.
    bool hints = true;
    // The view follows the phone's turns (where the device reports them).
    bool gyroLook = false;
    std::optional<Window> window;

    bool operator==(const StoredSettings&) const = default;
};

// The settings file "<persistent data dir>/settings.json": a small JSON object read once, at the
// first question, and written on a change. A change made while a finger or mouse button is down
// (a slider's drag sends one every frame) is written once it is lifted, or when the game quits or
// goes to the background, whichever comes first. A file that cannot be used (bad JSON, a field of
// the wrong kind or out of its range) gives the defaults for what is wrong and one warning naming
// the file and the fields; it is replaced by the next change.
class SettingsFile {
public:
    static std::string path();

    // The settings in force; reads the file the first time.
    static const StoredSettings& current();
    // Changes the settings and writes the file when anything changed (later while a pointer is
    // held). A file that cannot be written is a warning: the change still holds for this run.
    static void update(const std::function<void(StoredSettings&)>& change);
    // Writes a change held back for a pointer once none is held (called every frame).
    static void writeWhenReleased();
    // Writes a change held back, pointer or not: the game quits or goes to the background.
    static void writePending();
    // Forgets what was read, so that the next question reads the file again (a new data folder);
    // a change held back is written first.
    static void forget();

    // The settings a text holds; `fault` names every field that was unusable (empty when none).
    static StoredSettings parse(const std::string& text, std::string& fault);
    static std::string format(const StoredSettings& settings);
};
