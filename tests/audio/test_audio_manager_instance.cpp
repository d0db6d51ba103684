/*
 * Runs AudioManager's on-demand creation against a small content root built in a temporary
 * directory. The fixture supplies the folders, one clip and an empty scene. A test then writes the
 * manager's template, or leaves it out, before its first call to Instance(), since that call reads
 * it. From there the tests follow the one manager through a scene load, a quit and a faulty
 * template. The last one traces a slider's change through GlobalAudioControls into the manager's
 * volumes and the settings file.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/temp_data_dir.hpp"
#include "audio/audio_manager.hpp"
#include "audio/global_audio_controls.hpp"
#include "core/settings_file.hpp"
#include "platform/content/content_error.hpp"
#include "platform/files.hpp"
#include "platform/ui/slider.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The global manager made on first use from the template "AudioManager" of a content root that
// each test writes for itself.
class AudioManagerInstanceTest : public testing_support::EngineTest {
protected:
    // The folders must exist before files are copied or written into them, and the root is handed
    // to the runtime only once its scene and clip are in place.
    AudioManagerInstanceTest() {
        std::filesystem::create_directories(root.file("templates"));
        std::filesystem::create_directories(root.file("scenes"));
        std::filesystem::create_directories(root.file("Music"));
        // The new file name matters: the template asks for "Music/theme" without an extension, and
        // the first test expects the loaded clip to be called "theme".
        std::filesystem::copy_file(std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav",
                                   root.file("Music/theme.wav"));
        engine::writeTextFileAtomically(root.file("scenes/Next.json"), R"({"objects": []})");
        runtime.resources().setRoot(root.path());
        runFrames(1);
    }

    // The type goes into the JSON text unescaped, so it must be a plain word such as GLOBAL. The
    // factor 0.5 reappears in the slider test, where a music volume of 0.4 gives 0.2 at the
    // source.
    void writeTemplate(const std::string& type) {
        engine::writeTextFileAtomically(root.file("templates/AudioManager.json"),
                                        R"({"name": "AudioManager",
            "components": [{"type": "AudioManager", "managerType": ")" +
                                            type + R"(",
              "sounds": [{"sound": "BACKGROUND_MAIN_THEME", "volumePercent": 0.5,
                          "clips": ["Music/theme"]}]}]})");
    }

    TempDir root;
};

TEST_F(AudioManagerInstanceTest, IsMadeOnceOnFirstUseAndSurvivesSceneLoads) {
    writeTemplate("GLOBAL");
    // existing() only asks, while Instance() creates, so this check has to come first.
    EXPECT_FALSE(AudioManager::existing());
    AudioManager* made = AudioManager::Instance().getIfAlive();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(AudioManager::Instance().getIfAlive(), made);
    EXPECT_EQ(runtime.world().findComponents<AudioManager>().size(), 1u);
    EXPECT_TRUE(made->musicAudioSource->isPlaying()) << "the main theme starts at once";
    EXPECT_EQ(made->musicAudioSource->clip()->name, "theme");

    // The scene "Next" has no objects of its own, so a manager found after the load is the one
    // carried over. The pointer comparison below confirms it.
    runtime.scenes().load("Next");
    runFrames(1);
    EXPECT_EQ(runtime.scenes().activeScene(), "Next");
    EXPECT_EQ(AudioManager::Instance().getIfAlive(), made);
    EXPECT_TRUE(made->musicAudioSource->isPlaying());
}

TEST_F(AudioManagerInstanceTest, MakesNoManagerOnceTheApplicationQuits) {
    // The template is a valid one, so the empty result below comes from the quit and not from the
    // content.
    writeTemplate("GLOBAL");
    runtime.app().quit();
    EXPECT_FALSE(AudioManager::Instance());
    EXPECT_TRUE(AudioManager::isShuttingDown());
    EXPECT_TRUE(runtime.world().findComponents<AudioManager>().empty());
}

TEST_F(AudioManagerInstanceTest, ABadTemplateIsAContentErrorNamingIt) {
    // This has to run before writeTemplate(), while the root still lacks the file. The failed call
    // does not block the next one, which tries again with the new template.
    EXPECT_THROW(AudioManager::Instance(), engine::ContentError) << "no template at all";

    writeTemplate("MINI_GAME");
    try {
        AudioManager::Instance();
        FAIL() << "a template without a global manager was accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("AudioManager.json"), std::string::npos)
            << error.what();
    }
    runFrames(1);
    EXPECT_TRUE(runtime.world().findComponents<AudioManager>().empty()) << "nothing left behind";
}

TEST_F(AudioManagerInstanceTest, SettingsSlidersReachTheRunWideVolumesAndTheSettingsFile) {
    // Must come before the first settings update, which would otherwise go to the real per-user
    // directory.
    TempDataDir data;
    // Only the effects volume is stored; the music volume keeps its default, which the panel later
    // shows as 1.0.
    SettingsFile::update([](StoredSettings& stored) { stored.effectsVolume = 0.25f; });
    writeTemplate("GLOBAL");
    AudioManager& audio = *AudioManager::Instance();
    EXPECT_FLOAT_EQ(audio.sfxVolume, 0.25f) << "the manager starts from the stored volumes";
    // The only GlobalAudioControls sits on the root object, so the target "." of both child
    // sliders has to lead there.
    build(nlohmann::json::parse(R"({"name": "Settings",
        "components": [{"type": "GlobalAudioControls", "musicSlider": "Music", "sfxSlider": "Sfx"}],
        "children": [
          {"name": "Music", "components": [{"type": "Slider", "onValueChanged": [
            {"target": ".", "component": "GlobalAudioControls", "operation": "SetMusicVolume"}]}]},
          {"name": "Sfx", "components": [{"type": "Slider", "onValueChanged": [
            {"target": ".", "component": "GlobalAudioControls", "operation": "SetSfxVolume"}]}]}
        ]})"));
    runFrames(1);
    auto slider = [&](const char* name) {
        return runtime.world().findByName(name)->getComponent<engine::Slider>();
    };
    EXPECT_FLOAT_EQ(slider("Music")->value(), 1.0f) << "the panel shows the volumes";
    EXPECT_FLOAT_EQ(slider("Sfx")->value(), 0.25f);

    // setValue() raises onValueChanged, which calls the named operation on the controls; the
    // checks below see its effect without a frame in between.
    slider("Music")->setValue(0.4f);
    slider("Sfx")->setValue(0.6f);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);
    EXPECT_FLOAT_EQ(audio.musicAudioSource->volume(), 0.2f) << "0.4 x the theme's factor 0.5";
    EXPECT_FLOAT_EQ(audio.sfxVolume, 0.6f);
    EXPECT_FLOAT_EQ(audio.marlekVoiceSource->volume(), 0.6f);
    // Drops the settings held in memory, so that current() has to load what the sliders wrote.
    SettingsFile::forget();
    EXPECT_FLOAT_EQ(SettingsFile::current().musicVolume, 0.4f) << "read back from the file";
    EXPECT_FLOAT_EQ(SettingsFile::current().effectsVolume, 0.6f);
}

} // namespace
