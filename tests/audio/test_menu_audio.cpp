/*
 * Drives the menu's music, clicks and volume settings frame by frame. Two sources take turns with
 * the music: one sounds while the next track fades in on the other, and their roles swap when the
 * fade ends. Both ignore the listener's volume and pause, which leaves the listener free to
 * control the clicks alone. Tests that need a second track first run the fade to its end, because
 * a request made during a fade is dropped.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../core/temp_data_dir.hpp"
#include "audio/audio_manager.hpp"
#include "audio/click_sound.hpp"
#include "audio/global_audio_controls.hpp"
#include "audio/menu_audio_manager.hpp"
#include "audio_test_support.hpp"
#include "core/settings_file.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/ui/operations.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using audio_testing::clip;

// The time that one runFrames(1) is taken to advance, used to work out the size of a fade's step.
constexpr float kFrame = 1.0f / 60.0f;

class MenuAudioTest : public testing_support::EngineTest {
protected:
    MenuAudioTest() {
        engine::SceneObject& object = makeObject("MenuAudio");
        // The object stays inactive until its sources, clips and references are set, so that the
        // components wake up with everything in place.
        object.setActive(false);
        music1 = &object.addComponent<engine::AudioSource>();
        music2 = &object.addComponent<engine::AudioSource>();
        for (engine::AudioSource* music : {music1, music2}) {
            music->setPlayOnAwake(false);
            music->setLoop(true);
        }
        click = &object.addComponent<ClickSound>();
        click->sound1 = clip("click1", 0.1);
        click->sound2 = clip("click2", 0.1);
        menu = &object.addComponent<MenuAudioManager>();
        menu->music1Source = music1;
        menu->music2Source = music2;
        // A value other than 1, so that the first test can see the manager set the listener back
        // to full volume on its creation.
        runtime.audio().setListenerVolume(0.3f);
        object.setActive(true);
        runFrames(1);
    }

    // Frames until the cross-fade has ended.
    int framesToFinish() {
        // The limit of 1000 frames keeps a fade that never ends from hanging the test; the
        // returned count then fails the comparisons with 40.
        int frames = 0;
        while (menu->_crossFading && frames < 1000) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }

    engine::AudioSource* music1 = nullptr;
    engine::AudioSource* music2 = nullptr;
    ClickSound* click = nullptr;
    MenuAudioManager* menu = nullptr;
};

TEST_F(MenuAudioTest, OnCreateSetsTheListenerTheChannelsAndTheClick) {
    EXPECT_EQ(runtime.audio().listenerVolume(), 1.0f);
    EXPECT_TRUE(music1->ignoreListenerVolume() && music1->ignoreListenerPause());
    EXPECT_TRUE(music2->ignoreListenerVolume() && music2->ignoreListenerPause());
    EXPECT_EQ(music1->volume(), 1.0f);
    // The first source counts as active from the start, though it has no clip yet, so the first
    // PlayMusic() fades in on the second one.
    EXPECT_EQ(menu->_activeMusic.getIfAlive(), music1);
    EXPECT_EQ(menu->clickSound.getIfAlive(), click);
}

TEST_F(MenuAudioTest, ACrossFadeSwapsTheChannelsAndDropsRequestsMeanwhile) {
    menu->PlayMusic(clip("first", 60));
    // Comes while the first fade is running, so it is neither queued nor swapped in: "first" is
    // still the clip when the fade ends.
    menu->PlayMusic(clip("second", 60));
    EXPECT_TRUE(menu->_crossFading);
    EXPECT_TRUE(music2->isPlaying());
    EXPECT_EQ(music2->clip()->name, "first");

    // 1.5 per second: 40 frames of 1/60 s from full volume to none.
    const int frames = framesToFinish();
    // One step is 1.5 / 60 = 0.025, and 1 / 0.025 = 40. The tolerance of one frame allows for
    // rounding and for the step that PlayMusic() itself takes.
    EXPECT_NEAR(frames, 40, 1);
    EXPECT_EQ(menu->_activeMusic.getIfAlive(), music2);
    EXPECT_EQ(music2->clip()->name, "first") << "the second request was dropped";
    EXPECT_EQ(music2->volume(), 1.0f);
    EXPECT_FALSE(music1->isPlaying());

    // The roles are swapped now, so "third" fades in on the first source. After 20 steps of 0.025
    // both volumes are near 0.5, with a tolerance just above one step.
    menu->PlayMusic(clip("third", 60));
    runFrames(20);
    EXPECT_NEAR(music1->volume(), 0.5f, 0.03f);
    EXPECT_NEAR(music2->volume(), 0.5f, 0.03f);
    framesToFinish();
    EXPECT_EQ(menu->_activeMusic.getIfAlive(), music1);
    EXPECT_EQ(music1->clip()->name, "third");
    EXPECT_FALSE(music2->isPlaying());
}

TEST_F(MenuAudioTest, TheMusicVolumeScalesTheNextCrossFade) {
    // With no fade running, the new volume reaches both sources at once, the silent one included.
    menu->setMusicVolume(0.5f);
    EXPECT_EQ(music1->volume(), 0.5f);
    EXPECT_EQ(music2->volume(), 0.5f);

    menu->PlayMusic(clip("first", 60));
    // The fade rate is scaled by the music volume: 1.5 x 0.5 = 0.75 per second, or 0.0125 per
    // frame. The first step is taken inside PlayMusic(), before a frame has run.
    EXPECT_NEAR(music2->volume(), 0.75f * kFrame, 1e-4) << "rate 0.75 per second, from the start";
    // 0.5 / 0.0125 is again 40 frames, so a fade lasts equally long at a lower music volume.
    EXPECT_NEAR(framesToFinish(), 40, 1) << "from 0.5 at 0.75 per second";
    EXPECT_EQ(music2->volume(), 0.5f);

    menu->PlayMusic(clip("second", 60));
    runFrames(5);
    // The first source is the incoming one here, a few steps up from silence. Its volume is kept
    // to show that the setter below does not make it jump.
    const float fading = music1->volume();
    menu->setMusicVolume(0.8f);
    EXPECT_EQ(menu->musicVolume(), 0.8f);
    EXPECT_EQ(music1->volume(), fading) << "a running cross-fade keeps its volumes";
    framesToFinish();
    EXPECT_FLOAT_EQ(music1->volume(), 0.8f) << "it ends at the new volume";
}

TEST_F(MenuAudioTest, ARateOfZeroSwitchesAtOnceRatherThanLockingTheMusic) {
    // With a rate of 0 the volumes would never move, the fade would never end and later requests
    // would be dropped. PlayMusic() therefore completes the swap within the call, and the second
    // request is accepted without a frame in between.
    menu->crossFadeRate = 0;
    menu->PlayMusic(clip("first", 60));
    EXPECT_FALSE(menu->_crossFading);
    EXPECT_EQ(menu->_activeMusic.getIfAlive(), music2);
    menu->PlayMusic(clip("second", 60));
    EXPECT_EQ(music1->clip()->name, "second");
}

TEST_F(MenuAudioTest, AMissingTrackFadesToSilence) {
    menu->levelBGMusic = "NoSuchTrack";
    menu->PlayMusic(clip("first", 60));
    // This fade has to end first, or the request for the level's music would be dropped and
    // "first" would go on sounding.
    framesToFinish();
    // The name matches no clip, yet the fade still runs: the old track fades out against an empty
    // source, and both are stopped at the end.
    menu->PlayLevelMusic();
    framesToFinish();
    EXPECT_FALSE(music1->isPlaying());
    EXPECT_FALSE(music2->isPlaying());
}

TEST_F(MenuAudioTest, SoundSettingsActOnTheClicksAndMusicSettingsOnTheMusic) {
    menu->PlayMusic(clip("first", 60));
    framesToFinish();

    menu->setSoundVolume(0.4f);
    EXPECT_FLOAT_EQ(menu->soundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(music2->effectiveVolume(), 1.0f) << "the music ignores the listener";

    // Muting the sound pauses the listener rather than setting a volume of 0, so the click keeps
    // its place and could go on later.
    menu->setSoundMute(true);
    EXPECT_TRUE(menu->soundMute());
    click->PlaySound();
    ASSERT_EQ(click->source()->oneShots().size(), 1u);
    const double clickAt = click->source()->oneShots().at(0).position;
    const double musicAt = music2->time();
    // Six frames are 0.1 s, the full length of the click, so a click that was not held would have
    // moved on or ended by now.
    runFrames(6);
    EXPECT_EQ(click->source()->oneShots().at(0).position, clickAt) << "the click is held";
    EXPECT_GT(music2->time(), musicAt) << "the music goes on";
    menu->setSoundMute(false);

    menu->setMusicMute(true);
    EXPECT_TRUE(menu->musicMute());
    // Both sources are muted, not just the active one, so a later cross-fade stays silent too.
    EXPECT_TRUE(music1->mute() && music2->mute());
    EXPECT_EQ(music2->effectiveVolume(), 0);
}

TEST_F(MenuAudioTest, TheMenusControlsSetThePropertiesByName) {
    auto set = [&](const char* property, engine::OperationArgument value) {
        const engine::Operation* op = engine::Operations::find("MenuAudioManager", property);
        // A failed ASSERT leaves only the lambda, so the remaining properties are still tried.
        ASSERT_NE(op, nullptr) << property;
        op->call(*menu, value);
    };
    set("musicVolume", 0.5f);
    set("soundVolume", 0.2f);
    set("musicMute", true);
    set("soundMute", true);
    EXPECT_EQ(menu->musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(menu->soundVolume(), 0.2f);
    EXPECT_TRUE(menu->musicMute());
    EXPECT_TRUE(menu->soundMute());
}

TEST_F(MenuAudioTest, ClicksAlternateAcrossAllButtons) {
    engine::SceneObject& button = makeObject("Button");
    ClickSound& other = button.addComponent<ClickSound>();
    other.sound1 = click->sound1;
    other.sound2 = click->sound2;
    runFrames(1);

    std::vector<std::string> heard;
    // The turn is shared between buttons: the second press, on another button, gives click2. A
    // turn kept by each button would give click1, click1, click2.
    for (ClickSound* pressed : {click, &other, click}) {
        pressed->PlaySound();
        // No frames run between the presses, so an earlier click may still be listed; the last
        // entry is the one just started.
        heard.push_back(pressed->source()->oneShots().back().clip->name);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"click1", "click2", "click1"}));
    // The count is static, one number for both buttons, and it reads 4 after these three presses,
    // not 3.
    EXPECT_EQ(ClickSound::count(), 4);
    EXPECT_EQ(music1->clip(), nullptr) << "a click on the menu's object leaves the music alone";
}

} // namespace

namespace {

// The settings panel's volume sliders in the menu: the music slider sets the menu's own music,
// the effects slider its clicks, and both are kept in the settings file.
TEST_F(MenuAudioTest, TheSettingsPanelsSlidersSetTheMenusMusicAndClicks) {
    // Needed before the controls are used, because both setters store their value in the settings
    // file.
    TempDataDir data;
    auto& controls = makeObject("Panel").addComponent<GlobalAudioControls>();
    runFrames(1);
    controls.SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(menu->musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(music1->volume(), 0.25f);
    EXPECT_FALSE(AudioManager::existing()) << "the game's audio manager is not made in the menu";

    controls.SetSfxVolume(0.5f);
    // The volume is checked on the click's own source, after a click has been played with the new
    // setting.
    click->PlaySound();
    EXPECT_FLOAT_EQ(click->source()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(SettingsFile::current().musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(SettingsFile::current().effectsVolume, 0.5f);
}

} // namespace
