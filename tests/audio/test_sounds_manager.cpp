/*
 * Checks how SoundsManager shares out one voice source and a pool of two effect sources. An effect
 * takes a source that is not playing and is dropped if there is none, while a voice line waits in
 * a queue until the voice is free. Clips are found by level and index, and the group's volume is
 * multiplied into the result. The sources appear only on the manager's first frame, so the fixture
 * runs Startup() and one frame before a test begins.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/overlay_fixture.hpp"
#include "audio/sounds_manager.hpp"
#include "audio_test_support.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using audio_testing::clip;
using audio_testing::clips;
using Level = CURRENT_LEVEL;

class SoundsManagerTest : public testing_support::EngineTest {
protected:
    // The overlay is made in the initializer list, so it is already in the world when the manager
    // is added and started.
    SoundsManagerTest() : overlay(makeOverlay(runtime)) {
        engine::SceneObject& object = makeObject("Managers");
        sounds = &object.addComponent<SoundsManager>();
        // Each entry holds a level, a volume factor and the clips. The voice lines last 0.5, 0.3
        // and 0.4 seconds, different lengths that let the timing checks tell them apart.
        sounds->sounds = {
            {Level::LEVEL_2, 0.5f, {clip("v0", 0.5), clip("v1", 0.3), clip("v2", 0.4)}},
            {Level::LEVEL_SOUNDS, 0.8f, clips("fx", 3, 1.0)},
            {Level::LEVEL_SOUNDS, 0.1f, clips("never", 3)}, // only the first group of a level
        };
        sounds->Startup();
        runFrames(1); // its first frame makes the sources
    }

    // These two accessors dereference the manager's sources, so they are usable only after its
    // first frame.
    engine::AudioSource& voice() { return *sounds->voiceSource; }
    engine::AudioSource& pool(int i) { return *sounds->audioSources[i]; }

    DarcScreenEffect& overlay;
    SoundsManager* sounds = nullptr;
};

TEST_F(SoundsManagerTest, StartsAtOnceAndMakesItsSourcesOnTheFirstFrame) {
    EXPECT_TRUE(log.contains("Sounds manager starting..."));
    EXPECT_EQ(sounds->status(), ManagerStatus::Started);
    // One voice source and two for effects; the voice is the first component of the three.
    EXPECT_EQ(sounds->object().getComponents<engine::AudioSource>().size(), 3u);
    EXPECT_EQ(sounds->object().getComponents<engine::AudioSource>()[0], sounds->voiceSource.get());
    EXPECT_EQ(sounds->audioSources.size(), 2u);
    EXPECT_FALSE(sounds->musicAudioSource);
}

TEST_F(SoundsManagerTest, ThreeEffectsInOneFrameTwoPlayAndOneIsDropped) {
    // The arguments after the level are the clip index, loop, a volume factor and whether to
    // delay. No frame runs between the three calls, so both sources are busy when the third
    // arrives.
    sounds->PlaySound(Level::LEVEL_SOUNDS, 0, false, 1, false);
    sounds->PlaySound(Level::LEVEL_SOUNDS, 1, true, 0.5f, false);
    sounds->PlaySound(Level::LEVEL_SOUNDS, 2, false, 1, false);
    EXPECT_EQ(pool(0).clip()->name, "fx0");
    EXPECT_FLOAT_EQ(pool(0).volume(), 0.8f);
    EXPECT_EQ(pool(1).clip()->name, "fx1");
    EXPECT_TRUE(pool(1).loop());
    EXPECT_FLOAT_EQ(pool(1).volume(), 0.4f) << "sfxVolume x group x request";
    EXPECT_TRUE(pool(0).isPlaying() && pool(1).isPlaying());

    // Frees both sources, so that the silence in the next checks cannot come from a full pool.
    sounds->StopAllSounds();
    sounds->PlaySound(Level::LEVEL_6, 0, false, 1, false);
    EXPECT_FALSE(pool(0).isPlaying()) << "a level with no group plays nothing";
    sounds->PlaySound(Level::LEVEL_SOUNDS, 9, false, 1, false);
    EXPECT_FALSE(pool(0).isPlaying());
    EXPECT_TRUE(
        log.contains("SoundsManager on Managers: the sound group LEVEL_SOUNDS has no clip 9"))
        << "a missing clip is a content fault";
}

TEST_F(SoundsManagerTest, APausedSourceIsTakenAndItsEffectLost) {
    sounds->PlaySound(Level::LEVEL_SOUNDS, 0, false, 1, false);
    sounds->PlaySound(Level::LEVEL_SOUNDS, 1, false, 1, false);
    // A paused source does not count as playing, so the next effect takes the first one and
    // replaces fx0. Resuming brings back only fx1, on the second source.
    sounds->PauseAllSounds();
    sounds->PlaySound(Level::LEVEL_SOUNDS, 2, false, 1, false);
    EXPECT_EQ(pool(0).clip()->name, "fx2");
    EXPECT_TRUE(pool(0).isPlaying());
    sounds->ResumeAllSounds();
    EXPECT_TRUE(pool(1).isPlaying());
}

TEST_F(SoundsManagerTest, ADelayedEffectIsAlwaysClipOneTwoSecondsLater) {
    // Asks for clip 0, looped, at half volume, but the delayed start uses none of these: fx1 plays
    // once at the group's 0.8.
    sounds->PlaySound(Level::LEVEL_SOUNDS, 0, true, 0.5f, true);
    EXPECT_FALSE(pool(0).isPlaying());
    runSeconds(1.9);
    EXPECT_FALSE(pool(0).isPlaying());
    runSeconds(0.1);
    EXPECT_TRUE(pool(0).isPlaying());
    EXPECT_EQ(pool(0).clip()->name, "fx1");
    EXPECT_FALSE(pool(0).loop());
    EXPECT_FLOAT_EQ(pool(0).volume(), 0.8f) << "the request's factor does not apply";

    // With no free source at the request, nothing plays.
    sounds->PlaySound(Level::LEVEL_SOUNDS, 0, false, 1, false);
    sounds->PlaySound(Level::LEVEL_SOUNDS, 2, true, 1, false);
    sounds->PlaySound(Level::LEVEL_SOUNDS, 1, false, 1, true);
    runSeconds(2.1);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

TEST_F(SoundsManagerTest, TheSameLineRestartsAndAnotherWaitsWithoutItsDelay) {
    sounds->PlayCharacterVoice(Level::LEVEL_2, 0, 0);
    runSeconds(0.2);
    // The generation goes up by one with each start, which shows a restart even though the clip
    // stays the same.
    const auto generation = voice().playGeneration();
    sounds->PlayCharacterVoice(Level::LEVEL_2, 0, 0);
    EXPECT_EQ(voice().playGeneration(), generation + 1);
    EXPECT_EQ(voice().time(), 0) << "restarted from its beginning";
    EXPECT_FLOAT_EQ(voice().volume(), 0.5f);

    // Another line does not interrupt: it waits for v0, and its delay of 3 seconds is discarded.
    sounds->PlayCharacterVoice(Level::LEVEL_2, 1, 3);
    EXPECT_EQ(voice().clip()->name, "v0");
    // v0 was restarted, so it needs its full 0.5 s again before v1 begins.
    runSeconds(0.5);
    EXPECT_EQ(voice().clip()->name, "v1");
    EXPECT_TRUE(voice().isPlaying());
    EXPECT_FALSE(voice().isDelayed()) << "a queued line starts with no delay";
}

TEST_F(SoundsManagerTest, ADelayOnAnIdleVoiceStartsTheLineThatLater) {
    // With nothing sounding, the third argument is a delay in seconds: the position is still 0
    // after 2.9 s and has moved on by 3.1 s.
    sounds->PlayCharacterVoice(Level::LEVEL_2, 2, 3);
    EXPECT_TRUE(voice().isDelayed());
    runSeconds(2.9);
    EXPECT_EQ(voice().time(), 0);
    runSeconds(0.2);
    EXPECT_GT(voice().time(), 0);
}

TEST_F(SoundsManagerTest, QueuedLinesPlayOneAfterAnotherEachInTheFrameTheChannelFrees) {
    // The recorder is set up before the first line, and sampled once before a frame runs, so that
    // the start of v0 is recorded too.
    audio_testing::StartRecorder recorder(voice());
    sounds->PlayCharacterVoice(Level::LEVEL_2, 0, 0);
    sounds->PlayCharacterVoice(Level::LEVEL_2, 1, 0);
    sounds->PlayCharacterVoice(Level::LEVEL_2, 2, 0);
    sounds->PlayCharacterVoice(Level::LEVEL_SOUNDS, 0, 0);
    recorder.sample(runtime.clock().frame, runtime.clock().time);

    // 200 frames are about 3.3 s, enough for the three lines, 1.2 s together, and the start of fx0
    // behind them.
    for (int i = 0; i < 200; ++i) {
        runFrames(1);
        recorder.sample(runtime.clock().frame, runtime.clock().time);
    }

    ASSERT_EQ(recorder.clipNames(), (std::vector<std::string>{"v0", "v1", "v2", "fx0"}));
    audio_testing::expectBackToBack(recorder, {{"v0", 0.5}, {"v1", 0.3}, {"v2", 0.4}}, false);
}

TEST_F(SoundsManagerTest, StopsPausesAndResumes) {
    // Looped, so that the effect cannot have ended by itself when the stop is checked.
    sounds->PlaySound(Level::LEVEL_SOUNDS, 0, true, 1, false);
    sounds->PlayCharacterVoice(Level::LEVEL_2, 0, 0);
    sounds->StopAllSounds();
    EXPECT_FALSE(pool(0).isPlaying());
    EXPECT_TRUE(voice().isPlaying()) << "the voice goes on";

    sounds->PauseVoice();
    EXPECT_TRUE(voice().isPaused());
    sounds->ResumeVoice();
    EXPECT_TRUE(voice().isPlaying());

    // A waiting line is not cancelled by a stop: it starts in the next frame.
    sounds->PlayCharacterVoice(Level::LEVEL_2, 1, 0);
    // Two frames are far less than the 0.5 s of v0, so v1 is still waiting when the stop comes.
    runFrames(2);
    sounds->StopVoice();
    EXPECT_FALSE(voice().isPlaying());
    runFrames(1);
    EXPECT_EQ(voice().clip()->name, "v1");
}

} // namespace
