/*
 * Checks how AudioManager turns a sound key into something audible, by calling it on a headless
 * runtime and reading back its audio sources. A key finds a group, which holds clips and a volume
 * factor; the clip goes to the music source, to a pool of effect sources or to the voice source.
 * Fades, queued voice lines and the removal of a second manager take effect as frames run, so
 * those tests step the clock before they look. Clips exist in memory with just a name and a
 * length, and names decide many of the expectations.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "audio/audio_manager.hpp"
#include "audio_test_support.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using audio_testing::clip;
using audio_testing::clips;
using Sound = AudioManager::eSound;

// Used for the expected size of the first fade step, so it must equal the step that runFrames
// gives the clock.
constexpr float kFrame = 1.0f / 60.0f;

class AudioManagerTest : public testing_support::EngineTest {
protected:
    AudioManagerTest() { runFrames(1); }

    // A manager as a template would make it: the fields are set before its on-create step.
    AudioManager& makeManager(std::vector<AudioManager::SoundData> sounds,
                              AudioManager::eType type = AudioManager::GLOBAL) {
        engine::SceneObject& object = makeObject(type == AudioManager::GLOBAL ? "Audio" : "Mini");
        object.setActive(false);
        AudioManager& manager = object.addComponent<AudioManager>();
        manager.type = type;
        manager.sounds = std::move(sounds);
        // Activation triggers the on-create step, which reads both type and sounds; setting them
        // later would leave the main theme unstarted.
        object.setActive(true);
        return manager;
    }

    // The usual groups: the main theme, two effect groups and the voice lines.
    AudioManager& makeGlobal() {
        // The first clip of APT_LOCK_FORVARD is a different object from the main theme but has the
        // same name, and its group has the factor 0.5. That lets the music tests tell a match by
        // name from a match by clip, and a change of volume from a restart.
        return makeManager({
            {Sound::BACKGROUND_MAIN_THEME, 1.0f, {theme, clip("theme-b", 20)}},
            {Sound::APT_LOCK_FORVARD, 0.5f, {clip("theme", 30), clip("lock-other", 30)}},
            {Sound::APT_LOCK_RIGHT, 0.8f, clips("fx", 3, 1.0)},
            {Sound::APT_DISPOSABLE,
             0.6f,
             {clip("line0", 0.5), clip("line1", 0.3), clip("line2", 0.4)}},
        });
    }

    // Kept as a member so that tests can compare the playing clip with this very object, not just
    // by name.
    engine::ClipRef theme = clip("theme", 30);
};

TEST_F(AudioManagerTest, OnCreateBuildsTheChannelsAndStartsTheMainTheme) {
    engine::SceneObject& object = makeObject("Audio");
    object.setActive(false);
    AudioManager& manager = object.addComponent<AudioManager>();
    manager.sounds = {{Sound::BACKGROUND_MAIN_THEME, 0.7f, {theme}}};
    manager.musicVolume = 0.2f; // whatever the template held
    object.setActive(true);

    EXPECT_EQ(AudioManager::existing().getIfAlive(), &manager);
    EXPECT_TRUE(object.keptAcrossLoads());
    EXPECT_EQ(manager.musicVolume, 1.0f);
    // One music source, one voice source and the eight of the effect pool.
    EXPECT_EQ(object.getComponents<engine::AudioSource>().size(), 10u);
    EXPECT_EQ(manager.audioSources.size(), 8u);
    // The order of creation matters here: music first, voice second, then the pool.
    EXPECT_EQ(object.getComponents<engine::AudioSource>()[0], manager.musicAudioSource.get());
    EXPECT_EQ(object.getComponents<engine::AudioSource>()[1], manager.marlekVoiceSource.get());
    EXPECT_TRUE(manager.musicAudioSource->isPlaying());
    EXPECT_TRUE(manager.musicAudioSource->loop());
    EXPECT_EQ(manager.musicAudioSource->clip(), theme);
    // The on-create step has put musicVolume back to 1, so the group's 0.7 comes through whole.
    // With the template's 0.2 it would be 0.14.
    EXPECT_FLOAT_EQ(manager.musicAudioSource->volume(), 0.7f);
}

TEST_F(AudioManagerTest, ASecondGlobalInstanceDestroysItself) {
    AudioManager& first = makeGlobal();
    // Held by a Ref because the object is about to be destroyed: the Ref then tests false, where a
    // plain reference would dangle. The removal is checked after a frame has run.
    engine::Ref<engine::SceneObject> second(makeManager({}).object());
    runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance(), &first);
}

struct MusicCase {
    const char* title;
    Sound group;
    int numClip;
    bool restarted;
    std::string clipName; // empty: any clip of the main theme group
    float volume;
};

class PlayMusicTest : public AudioManagerTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(PlayMusicTest, RestartsOnlyForAnotherClipName) {
    const MusicCase& c = GetParam();
    AudioManager& manager = makeGlobal();
    engine::AudioSource& music = *manager.musicAudioSource;
    // Half a second of play makes the two outcomes differ: music that is left alone reads 0.5 s
    // afterwards, while a restart would begin again from 0.
    runSeconds(0.5);
    // The generation changes with each start, so it shows a restart even when the random pick
    // lands on the clip that was already playing.
    const auto generation = music.playGeneration();

    manager.PlayMusic(c.group, c.numClip);

    EXPECT_EQ(music.playGeneration() != generation, c.restarted);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop());
    if (c.clipName.empty()) {
        EXPECT_TRUE(music.clip()->name == "theme" || music.clip()->name == "theme-b");
    } else {
        EXPECT_EQ(music.clip()->name, c.clipName);
    }
    EXPECT_FLOAT_EQ(music.volume(), c.volume);
    if (!c.restarted) {
        EXPECT_NEAR(music.time(), 0.5, 1e-6) << "the music runs on";
    }
}

// The volume can change without a restart. Clip 2 is past the end of a group of two, so the theme
// plays on, yet at that group's 0.5. A key with no group leaves both the clip and the volume of
// 1.0 as they were. With -1 a clip is drawn at random and started even if its name is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayMusicTest,
    ::testing::Values(MusicCase{"same clip name in another group", Sound::APT_LOCK_FORVARD, 0,
                                false, "theme", 0.5f},
                      MusicCase{"another clip", Sound::BACKGROUND_MAIN_THEME, 1, true, "theme-b",
                                1.0f},
                      MusicCase{"random clip, always restarted", Sound::BACKGROUND_MAIN_THEME, -1,
                                true, "", 1.0f},
                      MusicCase{"clip past the group keeps the music", Sound::APT_LOCK_FORVARD, 2,
                                false, "theme", 0.5f},
                      MusicCase{"key with no group", Sound::APT_SCENARIO, 0, false, "theme", 1.0f}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AudioManagerTest, ARandomEffectIsOneOfTheGroupsClips) {
    AudioManager& manager = makeGlobal();
    std::set<std::string> heard;
    for (int draw = 0; draw < 60; ++draw) {
        // Frees the pool, so that each draw lands in source 0. Without it the sources would fill
        // up and later draws would be dropped.
        manager.StopAllSounds();
        manager.PlaySound(Sound::APT_LOCK_RIGHT, -1, false);
        engine::AudioSource& source = *manager.audioSources[0];
        ASSERT_TRUE(source.isPlaying());
        heard.insert(source.clip()->name);
    }
    // With an even draw among three clips, the chance of missing one in 60 tries is below one in a
    // billion.
    EXPECT_EQ(heard, (std::set<std::string>{"fx0", "fx1", "fx2"}));
}

TEST_F(AudioManagerTest, EffectsTakeFreeSourcesInPoolOrderAndDropWhenAllPlay) {
    AudioManager& manager = makeGlobal();
    // Nine requests for eight sources. Clip numbers run 0, 1, 2, 0 and so on, so the eighth
    // request asks for fx1 and the ninth for fx2; had the ninth replaced the last source, it would
    // hold fx2. The first request alone loops.
    for (int i = 0; i < AudioManager::NUM_SFX_AT_THE_SAME_TIME + 1; ++i) {
        manager.PlaySound(Sound::APT_LOCK_RIGHT, i % 3, i == 0);
    }
    for (const auto& source : manager.audioSources) {
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), 0.8f) << "sfxVolume x the group's factor";
    }
    EXPECT_TRUE(manager.audioSources[0]->loop());
    EXPECT_EQ(manager.audioSources[7]->clip()->name, "fx1") << "the ninth request was dropped";

    manager.PauseAllSounds();
    manager.PlaySound(Sound::APT_LOCK_RIGHT, 2, false);
    // The new effect takes over the paused source, so the looping sound that was waiting there is
    // lost and will not come back on resume.
    EXPECT_EQ(manager.audioSources[0]->clip()->name, "fx2") << "a paused source is free";
    EXPECT_TRUE(manager.audioSources[0]->isPlaying());
    EXPECT_TRUE(manager.audioSources[1]->isPaused());

    manager.ResumeAllSounds();
    EXPECT_TRUE(manager.audioSources[1]->isPlaying());
    manager.StopAllSounds();
    // The search starts from the front of the pool, so once everything has stopped the first
    // source is handed out again.
    EXPECT_EQ(manager.GetFreeAudioSource(), manager.audioSources[0].get());
    EXPECT_TRUE(manager.musicAudioSource->isPlaying()) << "stopping effects leaves the music";
}

TEST_F(AudioManagerTest, StopSoundAndIsSoundPlayingLookAtTheGroupsClipsInThePool) {
    AudioManager& manager = makeGlobal();
    EXPECT_FALSE(manager.IsSoundPlaying(Sound::APT_LOCK_RIGHT));
    manager.PlaySound(Sound::APT_LOCK_RIGHT, 0, true);
    manager.PlaySound(Sound::APT_LOCK_FORVARD, 1, true);
    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 0, 0);
    EXPECT_TRUE(manager.IsSoundPlaying(Sound::APT_LOCK_RIGHT));
    // This line is sounding at the moment, but on the voice source, and the query looks through
    // the pool alone.
    EXPECT_FALSE(manager.IsSoundPlaying(Sound::APT_DISPOSABLE)) << "the voice does not count";
    EXPECT_FALSE(manager.IsSoundPlaying(Sound::APT_SCENARIO)) << "no such group";

    manager.StopSound(Sound::APT_LOCK_RIGHT);
    EXPECT_FALSE(manager.IsSoundPlaying(Sound::APT_LOCK_RIGHT));
    EXPECT_TRUE(manager.IsSoundPlaying(Sound::APT_LOCK_FORVARD));
    // The theme belongs to this group, but it plays on the music source, which StopSound leaves
    // alone.
    manager.StopSound(Sound::BACKGROUND_MAIN_THEME);
    EXPECT_TRUE(manager.musicAudioSource->isPlaying()) << "the music is not a pool sound";
}

TEST_F(AudioManagerTest, QueuedVoiceLinesPlayOneAfterAnotherWithoutAGapOrALoss) {
    AudioManager& manager = makeGlobal();
    engine::AudioSource& voice = *manager.marlekVoiceSource;
    audio_testing::StartRecorder recorder(voice);

    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 0, 0);
    // Records the frame in which line0 starts. Its expected end, that time plus 0.5 s, is worked
    // out from this sample, so it must be taken before the next frame.
    recorder.sample(runtime.clock().frame, runtime.clock().time);
    // Also the line that is sounding waits its turn rather than restarting.
    for (int numClip : {1, 0, 2}) {
        // Requests made while a line sounds are queued in order, and a repeat of the current line
        // gets its own place instead of being merged.
        manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, numClip, 0);
    }
    recorder.sample(runtime.clock().frame, runtime.clock().time);
    ASSERT_EQ(recorder.starts.size(), 1u) << "nothing restarts while a line sounds";

    // The four lines last 0.5 + 0.3 + 0.5 + 0.4 = 1.7 s, and 150 frames are 2.5 s, so the queue
    // runs dry well before the loop ends.
    for (int i = 0; i < 150; ++i) {
        runFrames(1);
        recorder.sample(runtime.clock().frame, runtime.clock().time);
    }

    ASSERT_EQ(recorder.clipNames(), (std::vector<std::string>{"line0", "line1", "line0", "line2"}));
    // The final argument also demands that the source was still playing in the frame before each
    // new start, which rules out a silent frame between lines.
    audio_testing::expectBackToBack(recorder, {{"line0", 0.5}, {"line1", 0.3}, {"line2", 0.4}},
                                    true);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioManagerTest, TheVoicePlaysAtTheGroupsVolumeAndStopsPausesAndResumes) {
    AudioManager& manager = makeGlobal();
    engine::AudioSource& voice = *manager.marlekVoiceSource;
    // The group has three clips, so number 5 is dropped and not queued: the valid request that
    // follows starts at once.
    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 5, 0);
    EXPECT_FALSE(voice.isPlaying()) << "a clip past the group plays nothing";
    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 2, 0);
    EXPECT_FLOAT_EQ(voice.volume(), 0.6f);
    manager.PauseMarlekVoice();
    EXPECT_TRUE(voice.isPaused());
    manager.ResumeMarlekVoice();
    EXPECT_TRUE(voice.isPlaying());

    // A waiting request is not cancelled by a stop: it starts in the next frame.
    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 1, 0);
    manager.StopMarlekVoice();
    EXPECT_FALSE(voice.isPlaying());
    // The stop ended line2, but line1 was already waiting, so callers that want lasting silence
    // cannot rely on StopMarlekVoice alone while something is queued.
    runFrames(1);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(voice.clip()->name, "line1");
}

struct DurationCase {
    int numClip;
    float expected;
    bool warns;
};

TEST_F(AudioManagerTest, GetSoundClipDurationWarnsOutsideTheGroup) {
    AudioManager& manager = makeGlobal();
    // Here -1 does not mean a random clip, as it does when playing. It counts as out of range,
    // just like 3 in a group of three, and gives 0 with a warning.
    for (const DurationCase& c :
         {DurationCase{1, 0.3f, false}, DurationCase{3, 0, true}, DurationCase{-1, 0, true}}) {
        // Each case counts its own warnings; without clearing, those of an earlier case would be
        // added in.
        log.clear();
        EXPECT_FLOAT_EQ(manager.GetSoundClipDuration(Sound::APT_DISPOSABLE, c.numClip), c.expected)
            << "clip " << c.numClip;
        EXPECT_EQ(log.count("AudioClip list is empty"), c.warns ? 1 : 0) << "clip " << c.numClip;
    }
}

TEST_F(AudioManagerTest, ClipNumbersByNameAreExactOrByPart) {
    AudioManager& manager = makeGlobal();
    EXPECT_EQ(manager.GetSoundClipNumWithName(Sound::APT_LOCK_FORVARD, "lock-other"), 1);
    EXPECT_EQ(manager.GetSoundClipNumWithName(Sound::APT_LOCK_FORVARD, "Lock-other"), -1);
    EXPECT_EQ(manager.GetSoundClipNumWithName(Sound::APT_LOCK_FORVARD, "other"), -1);
    EXPECT_EQ(manager.GetSoundClipNumContainsString(Sound::APT_LOCK_FORVARD, "other"), 1);
    // Both names, theme and lock-other, contain the letter, and the lowest number wins. The search
    // for a whole name above is exact and also minds upper and lower case.
    EXPECT_EQ(manager.GetSoundClipNumContainsString(Sound::APT_LOCK_FORVARD, "e"), 0);
    EXPECT_EQ(manager.GetSoundClipNumContainsString(Sound::APT_SCENARIO, "e"), -1);
}

TEST_F(AudioManagerTest, AMiniGameLendsItsGroupsUntilItIsDisabled) {
    AudioManager& global = makeGlobal();
    // Made after the global manager, since on creation it registers itself there. It owns no
    // sources: its groups are played through those of the global manager.
    AudioManager& mini =
        makeManager({{Sound::APT_SCENARIO, 1.0f, {clip("scene", 5)}}}, AudioManager::MINI_GAME);
    EXPECT_EQ(global.minigameAudioManger.getIfAlive(), &mini);
    EXPECT_TRUE(mini.object().getComponents<engine::AudioSource>().empty());

    global.PlaySound(Sound::APT_SCENARIO, 0, false);
    EXPECT_EQ(global.audioSources[0]->clip()->name, "scene");
    EXPECT_FLOAT_EQ(global.GetSoundClipDuration(Sound::APT_SCENARIO, 0), 5);
    global.PlayMusic(Sound::APT_SCENARIO, 0);
    // The mini game's group is not found for music, so the request changes nothing and the theme
    // goes on.
    EXPECT_EQ(global.musicAudioSource->clip(), theme) << "music sees only the global groups";
    global.PlayCharacterVoice(Sound::APT_DISPOSABLE, 0, 0);

    // Disabling the mini game does more than remove its groups. It stops the pool and the voice
    // and clears their clips, including the voice line that came from a global group, so no source
    // keeps a clip of the mini game.
    mini.object().setActive(false);
    EXPECT_FALSE(global.minigameAudioManger);
    EXPECT_FALSE(global.audioSources[0]->isPlaying());
    EXPECT_EQ(global.audioSources[0]->clip(), nullptr);
    EXPECT_FALSE(global.marlekVoiceSource->isPlaying());
    EXPECT_EQ(global.marlekVoiceSource->clip(), nullptr);
    EXPECT_TRUE(global.musicAudioSource->isPlaying()) << "the music is not touched";
    EXPECT_EQ(global.GetSoundData(Sound::APT_SCENARIO), nullptr);
}

TEST_F(AudioManagerTest, MusicFadesRampOverFramesAndLeaveTheMusicPlaying) {
    AudioManager& manager = makeGlobal();
    engine::AudioSource& music = *manager.musicAudioSource;

    manager.StartMusicFadeOut(1);
    EXPECT_FLOAT_EQ(music.volume(), 1) << "the first step comes at the end of the frame";
    runFrames(1);
    EXPECT_NEAR(music.volume(), 1 - kFrame, 1e-4);
    // Thirty frames in all are half of the one-second fade, hence 0.5.
    runFrames(29);
    EXPECT_NEAR(music.volume(), 0.5f, 1e-3);
    // Runs past the end of the fade, to about 1.1 s, so the exact zero below shows that the ramp
    // stops at its target and does not go negative.
    runSeconds(0.6);
    EXPECT_EQ(music.volume(), 0);
    EXPECT_TRUE(music.isPlaying());

    manager.PlayMusic(Sound::APT_LOCK_FORVARD, 0); // same music at the group's factor 0.5
    // The fade rises to the music volume times the group's factor, 1 x 0.5, not to full volume. It
    // lasts 30 frames, so 15 of them reach 0.25 and 20 more go beyond the end, where it holds at
    // 0.5.
    manager.StartMusicFadeIn(0.5f);
    runFrames(15);
    EXPECT_NEAR(music.volume(), 0.25f, 1e-3);
    runFrames(20);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);

    manager.StartMusicFadeOut(0);
    // No frame has run since the call, so the volume was set directly and not by a fade step.
    EXPECT_EQ(music.volume(), 0) << "no duration: at once";
}

TEST_F(AudioManagerTest, VolumesComeFromTheSettingsSliders) {
    AudioManager& manager = makeGlobal();
    manager.PlayMusic(Sound::APT_LOCK_FORVARD, 1); // group factor 0.5
    manager.PlaySound(Sound::APT_LOCK_RIGHT, 0, true);
    manager.PlayCharacterVoice(Sound::APT_DISPOSABLE, 0, 0);

    // The slider's value is written to the whole pool, idle sources included, and to the voice,
    // without the group factors. The effect started at 0.8 and the voice at 0.6 both become 0.5,
    // not 0.4 and 0.3.
    manager.SetSfxVolume(0.5f);
    EXPECT_EQ(manager.sfxVolume, 0.5f);
    for (const auto& source : manager.audioSources) {
        EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    }
    EXPECT_FLOAT_EQ(manager.marlekVoiceSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(manager.musicAudioSource->volume(), 0.5f) << "the music is unchanged";

    manager.SetMusicVolume(0.4f);
    // Music does keep its group's factor: 0.4 x 0.5.
    EXPECT_FLOAT_EQ(manager.musicAudioSource->volume(), 0.2f);
    manager.PlaySound(Sound::APT_LOCK_RIGHT, 1, false);
    // The looping effect still holds source 0, so this one goes to source 1. The group's factor
    // applies again when a sound starts.
    EXPECT_FLOAT_EQ(manager.audioSources[1]->volume(), 0.4f) << "0.5 x the group's 0.8";

    manager.SetMusicVolume(3);
    EXPECT_EQ(manager.musicVolume, 1.0f) << "a slider's value stays within 0..1";
}

} // namespace
