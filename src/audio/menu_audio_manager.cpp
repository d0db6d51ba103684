/*
 * Plays the menu's music on two sources, one active and one inactive, that trade roles at the end
 * of each cross-fade. A request by name loads a clip and goes through PlayMusic, which starts the
 * fade unless one is running. While a fade runs it alone sets the two volumes, and a new music
 * volume is kept and applied when it ends. Sound volume and mute go to the runtime's listener,
 * music volume and mute to the two sources.
 */
#include "audio/menu_audio_manager.hpp"

#include "audio/click_sound.hpp"
#include "core/settings_file.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

#include <algorithm>
#include <cmath>

namespace {

const engine::ComponentRegistration<MenuAudioManager> registration("MenuAudioManager", [](auto& f) {
    f.add("music1Source", &MenuAudioManager::music1Source)
        .add("music2Source", &MenuAudioManager::music2Source)
        .add("introBGMusic", &MenuAudioManager::introBGMusic)
        .add("levelBGMusic", &MenuAudioManager::levelBGMusic)
        .add("crossFadeRate", &MenuAudioManager::crossFadeRate);
});

// The menu's controls set the four properties by their names.
const engine::OperationRegistration<MenuAudioManager> operations([](auto& ops) {
    ops.add("PlayLevelMusic", &MenuAudioManager::PlayLevelMusic)
        .add("PlayIntroMusic", &MenuAudioManager::PlayIntroMusic)
        .add("StopMusic", &MenuAudioManager::StopMusic)
        .add("soundVolume", &MenuAudioManager::setSoundVolume)
        .add("musicVolume", &MenuAudioManager::setMusicVolume)
        .add("soundMute", &MenuAudioManager::setSoundMute)
        .add("musicMute", &MenuAudioManager::setMusicMute);
});

float unitValue(float value) {
    // NaN is tested apart because std::clamp would let it through.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void MenuAudioManager::onCreate() {
    for (const auto& music : {music1Source, music2Source}) {
        if (music) {
            music->setIgnoreListenerVolume(true);
            music->setIgnoreListenerPause(true);
        }
    }
    // The listener belongs to the runtime, not to this object, so it is put at full volume here
    // whatever level it had before.
    runtime().audio().setListenerVolume(1);
    // Can run before the active and inactive roles are given out, as it works on the two sources
    // directly.
    setMusicVolume(SettingsFile::current().musicVolume);
    _activeMusic = music1Source;
    _inactiveMusic = music2Source;
    clickSound = engine::Ref<ClickSound>(object().getComponent<ClickSound>());
}

float MenuAudioManager::soundVolume() const {
    return runtime().audio().listenerVolume();
}

void MenuAudioManager::setSoundVolume(float volume) {
    runtime().audio().setListenerVolume(unitValue(volume));
}

// Takes effect at once when no cross-fade runs. During one, the value is only stored: setting both
// sources here would undo the fade's progress, and CrossFadeMusic applies the stored value at its
// end.
void MenuAudioManager::setMusicVolume(float volume) {
    _musicVolume = unitValue(volume);
    if (_crossFading || !music1Source) {
        return;
    }
    music1Source->setVolume(_musicVolume);
    if (music2Source) {
        music2Source->setVolume(_musicVolume);
    }
}

bool MenuAudioManager::soundMute() const {
    return runtime().audio().listenerPaused();
}

void MenuAudioManager::setSoundMute(bool mute) {
    runtime().audio().setListenerPaused(mute);
}

bool MenuAudioManager::musicMute() const {
    // One channel can answer for both, since setMusicMute gives them the same state.
    return music1Source ? music1Source->mute() : false;
}

void MenuAudioManager::setMusicMute(bool mute) {
    if (!music1Source) {
        return;
    }
    music1Source->setMute(mute);
    if (music2Source) {
        music2Source->setMute(mute);
    }
}

void MenuAudioManager::playNamed(const std::string& name) {
    // A name that loads nothing gives no clip, and the cross-fade fades to silence.
    PlayMusic(runtime().resources().loadClip("Music/Menu/" + name));
}

void MenuAudioManager::PlayLevelMusic() {
    playNamed(levelBGMusic);
}

void MenuAudioManager::PlayIntroMusic() {
    playNamed(introBGMusic);
}

void MenuAudioManager::StopMusic() {
    for (const auto& music : {music1Source, music2Source}) {
        if (music) {
            music->stop();
        }
    }
}

void MenuAudioManager::PlayMusic(engine::ClipRef clip) {
    // A second fade would move the same two volumes and swap the roles under the first.
    if (_crossFading) {
        return;
    }
    if (!_activeMusic || !_inactiveMusic) {
        engine::Log::warning("MenuAudioManager on " + object().name() +
                             ": music1Source and music2Source must both be set");
        return;
    }
    startSequence("CrossFadeMusic", CrossFadeMusic(std::move(clip)));
}

// Starts the new clip silently on the inactive source, then lowers the active one and raises the
// other by the same step each frame. The rate is scaled by the music volume so that the fade's
// length does not depend on it: at 0.8 and a crossFadeRate of 1.5 the rate is 1.2 a second, so
// falling from 0.8 takes about 0.67 seconds, as long as falling from 1 at 1.5.
engine::Sequence MenuAudioManager::CrossFadeMusic(engine::ClipRef clip) {
    // Set before the first wait, so a request made while the fade is under way is dropped.
    _crossFading = true;
    engine::Ref<engine::AudioSource> active = _activeMusic;
    engine::Ref<engine::AudioSource> inactive = _inactiveMusic;
    inactive->setClip(std::move(clip));
    // Silenced before play, so the new track does not start at the source's earlier level.
    inactive->setVolume(0);
    inactive->play();
    // Fixed for the whole fade; a volume changed meanwhile shows only at the end. A music volume
    // of 0 gives a rate of 0, and the tracks switch at once.
    const float rate = crossFadeRate * _musicVolume;

    // A rate of zero or less would never finish and lock out every later track: switch at once.
    while (rate > 0 && active->volume() > 0) {
        const float step = rate * frameTime();
        active->setVolume(active->volume() - step);
        inactive->setVolume(inactive->volume() + step);
        co_await engine::nextFrame();
    }

    // The source that faded in is now the one that the next fade will lower.
    _activeMusic = inactive;
    _inactiveMusic = active;
    // The last step rarely lands on the exact level, and the music volume may have changed during
    // the fade, so it is set outright.
    inactive->setVolume(_musicVolume);
    active->stop();
    // Cleared last, once roles and volumes are settled and another fade can start from them.
    _crossFading = false;
}
