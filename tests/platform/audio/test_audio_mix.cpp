/*
 * Drives audio sources through simulated frames and checks the state they report, the volume they
 * end up with and the mix list that a backend reads. A test adds its sources through the fixture,
 * changes them between frames, moves game time on in 1/8 s steps and then compares positions
 * exactly. The listener's volume and pause are static and act on each source that does not opt
 * out, so one listener call can change several sources at once. The last two tests build a source
 * from a content description instead of by hand.
 */
#include "audio_test_support.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/content/content_error.hpp"

#include <string>
#include <vector>

namespace {

using audio_testing::AudioTest;
using audio_testing::makeClip;
using engine::AudioSource;

TEST_F(AudioTest, OneShotsOverlapTheMainClipAndEndByTheirOwnLength) {
    AudioSource& source = addSource("Button", makeClip("music", 1.0));
    source.play();
    runUntil(0.25);
    // Both clicks start at 0.25 and last 0.5, so at 0.5 they stand at 0.25 and at 0.75 they are
    // gone, while the main clip still has 0.25 left to play.
    source.playOneShot(makeClip("click", 0.5), 0.5f);
    source.playOneShot(makeClip("click", 0.5));

    runUntil(0.5);
    ASSERT_EQ(source.oneShots().size(), 2u);
    EXPECT_DOUBLE_EQ(source.oneShots()[0].position, 0.25);
    // Ids grow in the order the one-shots start, which tells two of the same clip apart.
    EXPECT_LT(source.oneShots()[0].id, source.oneShots()[1].id);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_DOUBLE_EQ(source.time(), 0.5);

    runUntil(0.75);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, OneShotsNeedNoMainClipAndFollowPauseAndStop) {
    AudioSource& source = addSource("Button");
    source.playOneShot(makeClip("click", 0.5));
    EXPECT_FALSE(source.isPlaying()); // one-shots are not the main clip
    runUntil(0.25);
    source.pause();
    EXPECT_TRUE(source.isPaused());
    // Left running, the click would have ended at 0.75. The pause holds it at 0.25 for the whole
    // wait, and the single frame after the resume adds 0.125.
    runUntil(2.0);
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_DOUBLE_EQ(source.oneShots()[0].position, 0.25);
    source.resume();
    runUntil(2.125);
    EXPECT_DOUBLE_EQ(source.oneShots()[0].position, 0.375);
    // The stop empties the list at once; no frame has to run first.
    source.stop();
    EXPECT_TRUE(source.oneShots().empty());
}

// One row of the volume table. The inputs are raw and may lie outside 0 to 1; `expected` is what
// is left after clamping, the listener's factor and the mute.
struct VolumeCase {
    float volume;
    float listener;
    bool ignoreListener;
    bool mute;
    float expected;
};

TEST_F(AudioTest, EffectiveVolumeCombinesSourceListenerAndMute) {
    // The plain product is 0.8 x 0.5 = 0.4; ignoring the listener gives back 0.8, and a mute gives
    // 0 whatever the rest. A source at 1.5 counts as 1 and one at -1 as 0, and a listener at 2
    // cannot lift the result above 1.
    const std::vector<VolumeCase> cases = {
        {0.8f, 1.0f, false, false, 0.8f}, {0.8f, 0.5f, false, false, 0.4f},
        {0.8f, 0.5f, true, false, 0.8f},  {0.8f, 0.5f, false, true, 0.0f},
        {1.5f, 1.0f, false, false, 1.0f}, {-1.0f, 1.0f, false, false, 0.0f},
        {1.0f, 2.0f, false, false, 1.0f}, {1.0f, -0.5f, true, false, 1.0f},
    };
    AudioSource& source = addSource("Speaker");
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " x " + std::to_string(c.listener));
        // The source and the listener are reused by all rows, so each pass sets all four inputs.
        // Otherwise the mute of the fourth row would silence the rows after it.
        source.setVolume(c.volume);
        engine::AudioListener::setVolume(c.listener);
        source.setIgnoreListenerVolume(c.ignoreListener);
        source.setMute(c.mute);
        EXPECT_FLOAT_EQ(source.effectiveVolume(), c.expected);
        // The source's own volume is held in range too, not just the combined result.
        EXPECT_GE(source.volume(), 0.0f);
        EXPECT_LE(source.volume(), 1.0f);
    }
}

TEST_F(AudioTest, ListenerPauseHoldsAllSourcesButThoseThatIgnoreIt) {
    AudioSource& click = addSource("Click", makeClip("click", 1.0));
    AudioSource& music = addSource("Music", makeClip("theme", 1.0));
    music.setIgnoreListenerPause(true);
    click.play();
    music.play();
    runUntil(0.25);
    engine::AudioListener::setPaused(true);
    EXPECT_TRUE(engine::AudioListener::paused());
    // Four frames pass under the listener pause: the click stays at 0.25 and the music, which
    // ignores the pause, goes on to 0.75.
    runUntil(0.75);
    EXPECT_DOUBLE_EQ(click.time(), 0.25);
    EXPECT_TRUE(click.isHeld());
    EXPECT_DOUBLE_EQ(music.time(), 0.75);
    EXPECT_FALSE(music.isHeld());

    // A source that stops ignoring the pause is held from that moment on.
    music.setIgnoreListenerPause(false);
    runUntil(0.875);
    EXPECT_DOUBLE_EQ(music.time(), 0.75);

    engine::AudioListener::setPaused(false);
    // One frame after the pause ends, both sources move on by 0.125 from where they were held,
    // with no jump to catch up.
    runUntil(1.0);
    EXPECT_DOUBLE_EQ(click.time(), 0.375);
    EXPECT_DOUBLE_EQ(music.time(), 0.875);
}

TEST_F(AudioTest, MixListsWhatSoundsWithEverythingABackendMirrors) {
    AudioSource& idle = addSource("Idle", makeClip("none", 1.0));
    AudioSource& voice = addSource("Voice", makeClip("line", 1.0));
    AudioSource& music = addSource("Music", makeClip("theme", 2.0));
    AudioSource& later = addSource("Later", makeClip("knock", 1.0));
    (void)idle;
    voice.setVolume(0.5f);
    music.setLoop(true);
    music.setIgnoreListenerVolume(true);
    engine::AudioListener::setVolume(0.5f);
    voice.play();
    music.play();
    // The second play restarts the clip and raises the play generation to 2, so a reader of the
    // mix can tell a restart from a clip that simply went on.
    music.play();
    // Only 0.5 of this 1.0 delay has passed when the mix is read, so the source is listed as
    // delayed and not yet sounding.
    later.playDelayed(1.0);
    voice.playOneShot(makeClip("click", 1.0), 0.5f);
    runUntil(0.5);
    // A paused source stays in the mix, marked as held, with its position and one-shots kept.
    voice.pause();

    std::vector<engine::SourceMix> mix = audio().mix();
    ASSERT_EQ(mix.size(), 3u); // the idle source has nothing to play
    EXPECT_EQ(mix[0].source, &voice);
    EXPECT_TRUE(mix[0].mainSounding);
    EXPECT_TRUE(mix[0].held);
    EXPECT_DOUBLE_EQ(mix[0].position, 0.5);
    // Source 0.5 x listener 0.5 = 0.25, and the one-shot's own scale of 0.5 halves that again to
    // 0.125. The music ignores the listener and stays at 1.
    EXPECT_FLOAT_EQ(mix[0].volume, 0.25f);
    ASSERT_EQ(mix[0].oneShots.size(), 1u);
    EXPECT_FLOAT_EQ(mix[0].oneShots[0].volume, 0.125f);
    EXPECT_EQ(mix[1].source, &music);
    EXPECT_EQ(mix[1].playGeneration, 2u);
    EXPECT_TRUE(mix[1].loop);
    EXPECT_FLOAT_EQ(mix[1].volume, 1.0f);
    EXPECT_EQ(mix[2].source, &later);
    EXPECT_TRUE(mix[2].delayed);
    EXPECT_FALSE(mix[2].mainSounding);
    EXPECT_NE(mix[0].sourceId, mix[1].sourceId);

    runtime.world().destroy(music.object());
    // One frame runs after the destroy before the mix is read again.
    runFrames(1, audio_testing::kStep);
    for (const engine::SourceMix& m : audio().mix()) {
        // Compared by id, because the source pointer in the old mix may no longer lead to a live
        // component.
        EXPECT_NE(m.sourceId, mix[1].sourceId);
    }
    // Four sources less the destroyed one. The idle source counts here although the mix leaves it
    // out.
    EXPECT_EQ(audio().sources().size(), 3u);
}

TEST_F(AudioTest, DisabledOrInactiveSourcesStopAndRefuseToPlay) {
    AudioSource& source = addSource("Radio", makeClip("song", 1.0));
    source.play();
    // Deactivating the object stops the clip at once, and the play that follows is refused with a
    // log line instead of an exception.
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("Cannot play the audio source of 'Radio': the source is disabled or "
                             "its object is inactive"));

    // Play on awake plays again each time the source becomes active.
    source.setPlayOnAwake(true);
    source.object().setActive(true);
    EXPECT_TRUE(source.isPlaying());
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, ContentConfiguresASourceWithAClipLengthFromItsFile) {
    engine::SceneObject& object = build({{"name", "Ambience"},
                                         {"components",
                                          {{{"type", "AudioSource"},
                                            {"clip", "audio_tick"},
                                            {"volume", 0.25},
                                            {"loop", false},
                                            {"ignoreListenerPause", true}}}}});
    AudioSource* source = object.getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name, "audio_tick");
    EXPECT_DOUBLE_EQ(source->clip()->lengthSeconds, 0.5);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->ignoreListenerPause());
    EXPECT_TRUE(source->isPlaying()); // play on awake is the default
    // The clip started when the object was built and does not loop, so it is over after its 0.5 s.
    runUntil(0.5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ContentNamingAMissingClipFailsWithTheField) {
    // Caught by hand because the text matters: it has to name both the component's field and the
    // clip that was not found.
    try {
        build({{"name", "Ambience"},
               {"components", {{{"type", "AudioSource"}, {"clip", "audio_missing"}}}}});
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& error) {
        std::string what = error.what();
        EXPECT_NE(what.find("AudioSource.clip"), std::string::npos) << what;
        EXPECT_NE(what.find("audio_missing"), std::string::npos) << what;
    }
}

} // namespace
