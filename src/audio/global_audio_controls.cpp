/*
 * Carries a settings panel's slider moves to the settings file and to whichever audio managers are
 * present. On the first frame the stored volumes flow the other way, into the sliders. After that
 * each operation limits the new value, stores it, and passes the same value on, so the file and
 * the managers agree.
 */
#include "audio/global_audio_controls.hpp"

#include "audio/audio_manager.hpp"
#include "audio/menu_audio_manager.hpp"
#include "core/settings_file.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace {

const engine::ComponentRegistration<GlobalAudioControls>
    registration("GlobalAudioControls", [](auto& f) {
        f.add("musicSlider", &GlobalAudioControls::musicSlider)
            .add("sfxSlider", &GlobalAudioControls::sfxSlider);
    });

const engine::OperationRegistration<GlobalAudioControls> operations([](auto& ops) {
    ops.add("SetMusicVolume", &GlobalAudioControls::SetMusicVolume)
        .add("SetSfxVolume", &GlobalAudioControls::SetSfxVolume);
});

float unitValue(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void GlobalAudioControls::onFirstFrame() {
    const StoredSettings& stored = SettingsFile::current();
    if (musicSlider) {
        // Without notifying, since this only shows the stored value; a notification would run the
        // bound operation and write the setting back.
        musicSlider->setValueWithoutNotify(stored.musicVolume);
    }
    if (sfxSlider) {
        sfxSlider->setValueWithoutNotify(stored.effectsVolume);
    }
}

void GlobalAudioControls::SetMusicVolume(float newVolume) {
    // Limited before it is stored, so a value out of range never reaches the file: 1.2 is kept as
    // 1.
    const float volume = unitValue(newVolume);
    SettingsFile::update([&](StoredSettings& stored) { stored.musicVolume = volume; });
    // Finding a menu manager in the world is what tells the menu from the game; a null result
    // means the game.
    MenuAudioManager* menu = runtime().world().findComponent<MenuAudioManager>();
    if (menu != nullptr) {
        menu->setMusicVolume(volume);
    }
    if (engine::Ref<AudioManager> audio = AudioManager::existing()) {
        // In the menu the game's music is silent: keep the level for its next track only.
        if (menu != nullptr) {
            // Writes the field alone; AudioManager::SetMusicVolume would also change the volume of
            // its music source.
            audio->musicVolume = volume;
        } else {
            audio->SetMusicVolume(volume);
        }
    }
}

void GlobalAudioControls::SetSfxVolume(float newVolume) {
    const float volume = unitValue(newVolume);
    SettingsFile::update([&](StoredSettings& stored) { stored.effectsVolume = volume; });
    // The menu's clicks read the stored volume each time they play.
    if (engine::Ref<AudioManager> audio = AudioManager::existing()) {
        // This also sets the level of the character voice, which shares the effects volume.
        audio->SetSfxVolume(volume);
    }
}
