/*
 * Checks how the player's settings are read from settings.json, replaced by defaults where they
 * are unusable, and written back. SettingsFile keeps one shared copy in memory: current() loads it
 * when needed, update() changes it, and forget() drops it so that the next read goes to the file
 * again. Writing is put off while a finger or mouse button is down, and then happens through
 * writeWhenReleased() after the release or through writePending() at once. The fixture gives the
 * tests a temporary data directory and a log capture for counting warnings.
 */
#include "core/settings_file.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    // The stream is a temporary, so it is flushed and closed at the end of its line, before
    // anything reads the file. Without forget() the settings already in memory would hide the new
    // text.
    void write(const std::string& text) {
        std::ofstream(data.file("settings.json")) << text;
        SettingsFile::forget();
    }
    TempDataDir data;
    // Declared after the directory, so capturing begins once that is set up and ends before it
    // goes.
    engine::LogCapture log;
};

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsQuietlyAndAChangeIsReadBackAfterARestart) {
    EXPECT_EQ(SettingsFile::current(), StoredSettings{});
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(engine::fileExists(data.file("settings.json"))) << "nothing written unasked";

    // No pointer is held here, so update() writes at once and the file is ready for the restart
    // below.
    SettingsFile::update([](StoredSettings& s) {
        s.sensitivity = 1.2f;
        s.inversion = true;
        s.musicVolume = 0.3f;
        s.effectsVolume = 0.7f;
        s.largeSubtitles = true;
        s.hints = false;
        s.gyroLook = true;
        s.window = StoredSettings::Window{40, 60, 1024, 600};
    });
    // A copy, so it still holds the chosen values after forget() and the comparison is with what
    // came from the file.
    const StoredSettings chosen = SettingsFile::current();
    SettingsFile::forget(); // as a new start of the game does
    EXPECT_EQ(SettingsFile::current(), chosen);
}

TEST_F(SettingsFileTest, ABadFileOrFieldFallsBackToItsDefaultsWithOneWarningNamingFileAndField) {
    struct Case {
        const char* text;
        const char* named; // in the warning
        StoredSettings expected;
    };
    // One bad field must not cost the good ones: with sensitivity 99 and musicVolume 0.2,
    // sensitivity returns to its default and the music stays at 0.2. Text that is not a JSON
    // object gives the defaults for everything.
    StoredSettings keptMusic;
    keptMusic.musicVolume = 0.2f;
    const Case cases[] = {
        {"{not json", "not a JSON object", {}},
        {"[1, 2]", "not a JSON object", {}},
        {"", "not a JSON object", {}},
        {R"({"sensitivity": "fast", "musicVolume": 0.2})", "sensitivity", keptMusic},
        {R"({"sensitivity": 99, "musicVolume": 0.2})", "sensitivity", keptMusic},
        {R"({"effectsVolume": -1, "musicVolume": 0.2})", "effectsVolume", keptMusic},
        {R"({"inversion": 1, "musicVolume": 0.2})", "inversion", keptMusic},
        {R"({"hints": "no", "musicVolume": 0.2})", "hints", keptMusic},
        {R"({"gyroLook": "on", "musicVolume": 0.2})", "gyroLook", keptMusic},
        {R"({"window": {"x": 0, "y": 0, "width": 10, "height": 10}, "musicVolume": 0.2})", "window",
         keptMusic},
        {R"({"window": "big", "musicVolume": 0.2})", "window", keptMusic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the previous case's warning, so that exactly one can be expected for this one.
        log.clear();
        write(c.text);
        EXPECT_EQ(SettingsFile::current(), c.expected);
        SettingsFile::current(); // asked again: still one warning
        ASSERT_EQ(log.countAt(engine::LogLevel::Warning), 1);
        const std::string& warning = log.lines().back().text;
        EXPECT_NE(warning.find(data.file("settings.json")), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.named), std::string::npos) << warning;
    }
}

TEST_F(SettingsFileTest, AFileFromBeforeTheHintSwitchKeepsHintsOn) {
    // A missing field takes its default without a warning, unlike a field of the wrong type. For
    // hints the default is true, so the second file below shows that a stored false is still
    // respected.
    write(R"({"sensitivity": 0.8, "inversion": true, "musicVolume": 0.5, "effectsVolume": 0.5,
              "largeSubtitles": false})");
    EXPECT_TRUE(SettingsFile::current().hints);
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 0);
    write(R"({"hints": false})");
    EXPECT_FALSE(SettingsFile::current().hints);
}

// What the file holds now, as a new start of the game would read it.
StoredSettings onDisk(const TempDataDir& data) {
    // parse() needs somewhere to report a fault, which is not looked at here. Going through
    // parse() and not forget() leaves a change still waiting in memory untouched. A missing file
    // is read as "{}", which gives the defaults.
    std::string fault;
    return SettingsFile::parse(engine::readTextFile(data.file("settings.json")).value_or("{}"),
                               fault);
}

TEST_F(SettingsFileTest, AChangeWhileAPointerIsDownIsWrittenWhenItLiftsOrTheGameQuits) {
    engine::Runtime runtime;
    engine::InputState& input = runtime.input();
    // A finger drags the music slider: a change every frame, none written meanwhile.
    input.touchDown(0, {10, 10});
    input.endFrame();
    for (float volume : {0.9f, 0.6f, 0.3f}) {
        // Changes the copy in memory; the call after it finds the finger still down and writes
        // nothing.
        SettingsFile::update([&](StoredSettings& s) { s.musicVolume = volume; });
        SettingsFile::writeWhenReleased();
    }
    EXPECT_FALSE(engine::fileExists(data.file("settings.json"))) << "written during the drag";
    EXPECT_FLOAT_EQ(SettingsFile::current().musicVolume, 0.3f) << "the change holds at once";
    input.touchUp(0, {10, 10});
    // The three changes end in one write, which holds 0.3 and not the earlier 0.9 or 0.6.
    SettingsFile::writeWhenReleased();
    EXPECT_FLOAT_EQ(onDisk(data).musicVolume, 0.3f) << "the last value, once the finger lifts";

    // The mouse drags, and the game quits (or goes to the background) before the button is up.
    input.endFrame();
    input.mouseDown(engine::MouseButton::Left, {10, 10});
    SettingsFile::update([](StoredSettings& s) { s.effectsVolume = 0.2f; });
    SettingsFile::writeWhenReleased();
    // The file exists since the touch was released, but still has the default effects volume,
    // because the button is down.
    EXPECT_FLOAT_EQ(onDisk(data).effectsVolume, 1.0f);
    // Writes without waiting for the release, as a game about to stop needs.
    SettingsFile::writePending();
    EXPECT_FLOAT_EQ(onDisk(data).effectsVolume, 0.2f);

    // A toggle's click comes with no pointer held: written at once.
    input.mouseUp(engine::MouseButton::Left, {10, 10});
    // No writeWhenReleased() follows, so this shows that update() itself writes when nothing is
    // held.
    SettingsFile::update([](StoredSettings& s) { s.hints = false; });
    EXPECT_FALSE(onDisk(data).hints);
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsAWarningAndTheDefaultsAndAChangeStillHolds) {
    std::filesystem::create_directory(data.file("settings.json"));
    SettingsFile::forget();
    // The first of the two warnings comes from this read; the second comes from the update below,
    // which cannot write over a directory.
    EXPECT_EQ(SettingsFile::current(), StoredSettings{});
    SettingsFile::update([](StoredSettings& s) { s.inversion = true; });
    EXPECT_TRUE(SettingsFile::current().inversion) << "kept for this run";
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 2) << "unreadable, then not written";
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

} // namespace
