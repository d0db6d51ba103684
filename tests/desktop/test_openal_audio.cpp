// The sound device follows the engine's audio model. OpenAL Soft's null output stands in for a
// sound card, so this runs on machines without one.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/backends/desktop/openal_audio.hpp"
#include "support/engine_fixture.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

namespace {

using engine::desktop::OpenAlAudio;

using testing_support::ScopedEnv;

// Holds every decode until the test lets it go, as a slow phone takes its time.
struct DecodeGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    OpenAlAudio::SoundDecoder decoder() {
        return [this](const std::string& path) {
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
            return engine::desktop::decodeSoundFile(path);
        };
    }
    void letGo() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

class OpenAlAudioTest : public testing_support::EngineTest {
protected:
    void SetUp() override { openDevice(&engine::desktop::decodeSoundFile); }
    // A decoder held at the gate leaves the clip's decode waiting there.
    void openDevice(OpenAlAudio::SoundDecoder decode, bool held = false) {
        ScopedEnv noSdlDriver("SDL_AUDIODRIVER", nullptr);
        ScopedEnv nullOutput("ALSOFT_DRIVERS", "null");
        audio = OpenAlAudio::open(std::move(decode));
        if (!audio) {
            GTEST_SKIP() << "OpenAL Soft offers no device here, not even its null output";
        }
        if (!source) {
            source = &makeObject("Speaker").addComponent<engine::AudioSource>();
            source->setPlayOnAwake(false);
            source->setClip(runtime.resources().loadClip("audio_tick"));
            ASSERT_TRUE(source->clip());
        }
        // The clip a source holds is decoded before it is played.
        frame();
        if (!held) {
            settle();
        }
    }
    void frame() {
        runFrames(1);
        audio->sync(runtime.audio());
    }
    // Lets the decodes asked for come in, with no game time passing.
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (audio->decoding() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            audio->sync(runtime.audio());
        }
    }

    DecodeGate gate; // outlives the device, whose decoder waits at it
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

TEST_F(OpenAlAudioTest, NoFrameWaitsForADecodeAndALateShortSoundIsHeardWhole) {
    audio.reset();
    openDevice(gate.decoder(), true); // the source's clip is asked for and held at the gate
    if (!audio) {
        return;
    }
    source->playOneShot(source->clip());
    runFrames(1);
    auto syncing = std::async(std::launch::async, [&] { audio->sync(runtime.audio()); });
    const bool returned = syncing.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!returned) {
        gate.letGo();
    }
    syncing.wait();
    ASSERT_TRUE(returned) << "the frame waited for the sound's decode";

    // The half-second tick runs out in the model before its decode is in; it still plays.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_EQ(audio->playingCount(), 0u);
    gate.letGo();
    settle();
    audio->sync(runtime.audio());
    EXPECT_EQ(audio->playingCount(), 1u) << "the late tick was lost";
}

TEST_F(OpenAlAudioTest, ASoundStoppedBeforeItsDecodeIsInIsNotPlayedLate) {
    audio.reset();
    openDevice(gate.decoder(), true);
    if (!audio) {
        return;
    }
    source->play();
    frame();
    frame();
    source->stop();
    frame();
    gate.letGo();
    settle();
    audio->sync(runtime.audio());
    EXPECT_EQ(audio->voiceCount(), 0u);
    EXPECT_EQ(audio->playingCount(), 0u);
}

// Two seconds of 44.1 kHz stereo: a file over the size of a short sound, as a room's music is.
engine::ClipRef longClip(const std::string& path) {
    constexpr int kRate = 44100, kFrames = 2 * kRate;
    std::string wav = "RIFF";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    put32(36 + kFrames * 4);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(2);
    put32(kRate);
    put32(kRate * 4);
    put16(4);
    put16(16);
    wav += "data";
    put32(kFrames * 4);
    wav.append(static_cast<std::size_t>(kFrames) * 4, '\0');
    std::ofstream(path, std::ios::binary) << wav;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = clip->resourceName = "long";
    clip->path = path;
    clip->lengthSeconds = 2;
    clip->sampleRate = kRate;
    clip->channels = 2;
    return clip;
}

TEST_F(OpenAlAudioTest, ALongSoundIsLetGoSoonAfterNothingPlaysItAndAShortOneIsKept) {
    source->play(); // the short tick, decoded ahead
    frame();
    source->stop();
    const std::size_t shortBytes = audio->bufferBytes();
    ASSERT_GT(shortBytes, 0u);

    auto& music = makeObject("Music").addComponent<engine::AudioSource>();
    music.setPlayOnAwake(false);
    music.setClip(longClip(::testing::TempDir() + "openal_long.wav"));
    music.setLoop(true);
    music.play();
    frame();
    settle();
    frame();
    ASSERT_TRUE(audio->mainPlaying(music.sourceId()));
    EXPECT_GT(audio->bufferBytes(), shortBytes + 300000);

    // Held, it stays; stopped, it goes within a few seconds while the tick stays.
    music.pause();
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_GT(audio->bufferBytes(), shortBytes + 300000) << "a held sound was let go";
    music.stop();
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    EXPECT_EQ(audio->bufferBytes(), shortBytes);
}

TEST(OpenAlAudioFallback, WithSoundSwitchedOffTheGameRunsSilentAfterOneWarning) {
    engine::LogCapture log;
    ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(OpenAlAudio::open(), nullptr);
    EXPECT_EQ(log.countAt(engine::LogLevel::Warning), 1);
}

} // namespace

#endif
