#include "audio/global_audio_controls.hpp"

#include "audio/audio_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/slider.hpp"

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

} // namespace

void GlobalAudioControls::onFirstFrame() {
    engine::Ref<AudioManager> audio = AudioManager::Instance();
    if (audio == nullptr) {
        return;
    }
    if (musicSlider) {
        musicSlider->setValueWithoutNotify(audio->musicVolume);
    }
    if (sfxSlider) {
        sfxSlider->setValueWithoutNotify(audio->sfxVolume);
    }
}

void GlobalAudioControls::SetMusicVolume(float newVolume) {
    if (engine::Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->SetMusicVolume(newVolume);
    }
}

void GlobalAudioControls::SetSfxVolume(float newVolume) {
    if (engine::Ref<AudioManager> audio = AudioManager::Instance()) {
        audio->SetSfxVolume(newVolume);
    }
}
