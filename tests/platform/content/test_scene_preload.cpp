// A scene read ahead on the loading thread is built at the switch from the store's caches alone:
// the frame that switches opens no file. What fails to load ahead is still reported by the build.

#include "../../core/temp_data_dir.hpp"
#include "../../support/engine_fixture.hpp"
#include "core/save_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/named_resources.hpp"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ScenePreload : public testing_support::EngineTest {
protected:
    ScenePreload() {
        runtime.resources().setRoot(root.path());
        file("sounds/tick.wav", readBytes(AFTERHOURS_TEST_CONTENT "/audio_tick.wav"));
        file(
            "templates/speaker.json",
            R"({"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/tick"}]})");
        file("scenes/room.json",
             R"({"objects": [{"name": "Box", "children": [{"name": "S", "template": "speaker"}]},
                             {"name": "Own", "components": [{"type": "AudioSource",
                                                             "clip": "sounds/tick"}]}]})");
    }

    void file(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(root.file(name)).parent_path());
        writeBytes(root.file(name), text);
    }

    TempDir root;
};

TEST_F(ScenePreload, TheSwitchNeedsNoFileOnceTheSceneIsReadAhead) {
    engine::preloadScene(runtime.resources(), *runtime.resources().loadScene("room"));
    // Gone from the disk: the build can only take them from what was read ahead.
    fs::remove_all(root.file("sounds"));
    fs::remove_all(root.file("templates"));
    runtime.scenes().load("room");
    runFrames(1);
    ASSERT_NE(runtime.world().findByName("S"), nullptr);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
    for (const char* name : {"S", "Own"}) {
        const auto* source = runtime.world().findByName(name)->getComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << name;
        ASSERT_NE(source->clip(), nullptr) << name;
        EXPECT_GT(source->clip()->lengthSeconds, 0) << name;
    }
}

TEST_F(ScenePreload, ADamagedSoundIsLeftForTheBuildToReport) {
    file("sounds/tick.wav", "not a sound");
    EXPECT_NO_THROW(
        engine::preloadScene(runtime.resources(), *runtime.resources().loadScene("room")));
    runtime.scenes().load("room");
    runFrames(1);
    ASSERT_EQ(log.countAt(engine::LogLevel::Error), 1);
    bool named = false;
    for (const auto& line : log.lines()) {
        named = named || (line.text.find("tick.wav") != std::string::npos &&
                          line.text.find("clip") != std::string::npos);
    }
    EXPECT_TRUE(named);
}

} // namespace
