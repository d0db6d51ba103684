// The sound device follows the engine's audio model. OpenAL Soft's null output stands in for a
// sound card, so this runs on machines without one.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/backends/desktop/openal_audio.hpp"
#include "support/engine_fixture.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

namespace {

using engine::desktop::OpenAlAudio;

using testing_support::ScopedEnv;

class OpenAlAudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        ScopedEnv noSdlDriver("SDL_AUDIODRIVER", nullptr);
        ScopedEnv nullOutput("ALSOFT_DRIVERS", "null");
        audio = OpenAlAudio::open();
        if (!audio) {
            GTEST_SKIP() << "OpenAL Soft offers no device here, not even its null output";
        }
        source = &makeObject("Speaker").addComponent<engine::AudioSource>();
        source->setPlayOnAwake(false);
        source->setClip(runtime.resources().loadClip("audio_tick"));
        ASSERT_TRUE(source->clip());
    }
    void frame() {
        runFrames(1);
        audio->sync(runtime.audio());
    }

    std::unique_ptr<OpenAlAudio> audio;
    engine::AudioSource* source = nullptr;
};

TEST_F(OpenAlAudioTest, VoicesStartHoldAndStopWithTheirSources) {
    frame();
    EXPECT_EQ(audio->voiceCount(), 0u);

    source->play();
    frame();
    EXPECT_TRUE(audio->mainPlaying(source->sourceId()));

    source->pause();
    frame();
    EXPECT_FALSE(audio->mainPlaying(source->sourceId()));
    source->resume();
    frame();
    EXPECT_TRUE(audio->mainPlaying(source->sourceId()));

    engine::AudioSystem& system = runtime.audio();
    system.setListenerPaused(true);
    frame();
    EXPECT_FALSE(audio->mainPlaying(source->sourceId()));
    system.setListenerPaused(false);

    source->playOneShot(source->clip());
    frame();
    EXPECT_EQ(audio->voiceCount(), 2u);

    source->stop();
    frame();
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(OpenAlAudioTest, AVoiceStartsWhereTheModelIs) {
    // The clip is half a second; a source started 0.3 s ago in game time plays from there,
    // however late the device hears of it.
    source->play();
    runFrames(18);
    audio->sync(runtime.audio());
    EXPECT_NEAR(audio->mainOffset(source->sourceId()), source->time(), 0.05);

    // A delayed start sounds only once its delay has run out.
    source->playDelayed(0.2);
    frame();
    EXPECT_FALSE(audio->mainPlaying(source->sourceId()));
    runFrames(13);
    audio->sync(runtime.audio());
    EXPECT_TRUE(audio->mainPlaying(source->sourceId()));
}

TEST(OpenAlAudioFallback, WithSoundSwitchedOffTheGameRunsSilentAfterOneWarning) {
    engine::LogCapture log;
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(OpenAlAudio::open(), nullptr);
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 1);
}

} // namespace

#endif
