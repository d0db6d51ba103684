// The audio managers leave the darkness overlay alone: a room or close-up fading in while a
// voice is queued, stopped or the music fades still comes to full light.
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/overlay_fixture.hpp"
#include "audio/audio_manager.hpp"
#include "audio/sounds_manager.hpp"
#include "audio_test_support.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using audio_testing::clip;
using Sound = AudioManager::eSound;
using Level = CURRENT_LEVEL;

class VoicesKeepFadesTest : public testing_support::EngineTest {
protected:
    VoicesKeepFadesTest() : overlay(makeOverlay(runtime)) {
        engine::SceneObject& audioObject = makeObject("Audio");
        audioObject.setActive(false);
        music = &audioObject.addComponent<AudioManager>();
        music->type = AudioManager::GLOBAL;
        music->sounds = {{Sound::BACKGROUND_MAIN_THEME, 1.0f, {clip("theme", 30)}},
                         {Sound::APT_DISPOSABLE, 1.0f, {clip("line0", 3), clip("line1", 3)}}};
        audioObject.setActive(true);
        sounds = &makeObject("Managers").addComponent<SoundsManager>();
        sounds->sounds = {{Level::LEVEL_2, 1.0f, {clip("v0", 3), clip("v1", 3)}}};
        sounds->Startup();
        runFrames(1);
        // A line sounds already, so that the next one is queued behind it.
        music->PlayCharacterVoice(Sound::APT_DISPOSABLE, 0, 0);
        sounds->PlayCharacterVoice(Level::LEVEL_2, 0, 0);
    }

    DarcScreenEffect& overlay;
    AudioManager* music = nullptr;
    SoundsManager* sounds = nullptr;
};

TEST_F(VoicesKeepFadesTest, TheOverlaysFadeAndFlickerRunToTheirEnd) {
    struct Case {
        const char* title;
        std::function<void(AudioManager&, SoundsManager&)> call;
    };
    const Case calls[] = {
        {"a voice queued on the global manager",
         [](AudioManager& m, SoundsManager&) {
             m.PlayCharacterVoice(Sound::APT_DISPOSABLE, 1, 0);
         }},
        {"a voice queued on the level's manager",
         [](AudioManager&, SoundsManager& s) { s.PlayCharacterVoice(Level::LEVEL_2, 1, 0); }},
        {"the global voice stopped", [](AudioManager& m, SoundsManager&) { m.StopMarlekVoice(); }},
        {"the level's voice stopped", [](AudioManager&, SoundsManager& s) { s.StopVoice(); }},
        {"the music faded out", [](AudioManager& m, SoundsManager&) { m.StartMusicFadeOut(1); }},
        {"the music faded in", [](AudioManager& m, SoundsManager&) { m.StartMusicFadeIn(1); }},
    };
    for (const Case& c : calls) {
        SCOPED_TRACE(c.title);
        // A room fading in from black over a second, as a close-up does.
        overlay.FadeOut(1, 1, 0);
        runFrames(20);
        ASSERT_GT(overlay.darkness(), 0.3f);
        c.call(*music, *sounds);
        runFrames(60);
        EXPECT_LE(overlay.darkness(), 0.0f) << "the room stayed dark";

        // A flicker ends transparent too.
        overlay.StartBlinking(0.5f);
        runFrames(5);
        c.call(*music, *sounds);
        runFrames(60);
        EXPECT_EQ(overlay.darkness(), 0.0f) << "the flicker stopped part way";
    }
}

} // namespace
