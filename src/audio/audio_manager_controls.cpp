// The global audio manager's fades, stop, pause and resume, and volumes. None of them touches the
// darkness overlay: its fades belong to whoever started them.
#include "audio/audio_manager.hpp"

#include "audio/source_pool.hpp"

#include <algorithm>
#include <cmath>

namespace {
// A slider's value, kept within 0..1.
float unitValue(float value) {
    // NaN needs its own test because it compares false with both bounds, so std::clamp would hand
    // it back unchanged. Thus 1.4 becomes 1, -0.2 becomes 0 and NaN becomes 0.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace

void AudioManager::StartMusicFadeOut(float duration) {
    startSequence("MusicFadeOut", MusicFadeOut(duration));
}

void AudioManager::StartMusicFadeIn(float duration) {
    startSequence("MusicFadeIn", MusicFadeIn(duration));
}

engine::Sequence AudioManager::MusicFadeOut(float duration) {
    return MusicFade(duration, false);
}

engine::Sequence AudioManager::MusicFadeIn(float duration) {
    return MusicFade(duration, true);
}

// Moves the music's volume in a straight line between silence and musicLevel(), one step per
// frame. With a level of 0.8 and a duration of 2, half a second in gives a share of 0.25: 0.2 when
// fading in, 0.6 when fading out.
engine::Sequence AudioManager::MusicFade(float duration, bool fadeIn) {
    float t = 0;
    // A duration of zero or less skips the loop, and with it the division by the duration.
    while (t < duration) {
        co_await engine::endOfFrame();
        t += frameTime();
        // The last frame usually runs past the duration; the cap keeps the volume from
        // overshooting its target.
        const float share = std::min(1.0f, t / duration);
        // Read anew each frame, so a music volume changed during the fade is followed.
        const float level = musicLevel();
        musicAudioSource->setVolume(fadeIn ? level * share : level + (0 - level) * share);
    }
    // Sets the exact end level, and is the whole effect when the duration is zero or less.
    musicAudioSource->setVolume(fadeIn ? musicLevel() : 0.0f);
}

void AudioManager::StopAllSounds() {
    source_pool::stopAll(audioSources);
}

void AudioManager::PauseAllSounds() {
    source_pool::pauseAll(audioSources);
}

void AudioManager::ResumeAllSounds() {
    source_pool::resumePaused(audioSources);
}

void AudioManager::StopMarlekVoice() {
    if (marlekVoiceSource) {
        marlekVoiceSource->stop();
    }
}

void AudioManager::PauseMarlekVoice() {
    if (marlekVoiceSource) {
        marlekVoiceSource->pause();
    }
}

void AudioManager::ResumeMarlekVoice() {
    if (marlekVoiceSource) {
        marlekVoiceSource->resume();
    }
}

void AudioManager::SetMusicVolume(float newVolume) {
    // Stored even when there is no source yet, so the level is not lost.
    musicVolume = unitValue(newVolume);
    if (musicAudioSource) {
        // The slider scales the music's own share: a percent of 0.5 with a slider at 0.8 gives
        // 0.4.
        musicAudioSource->setVolume(musicVolumePercent * musicVolume);
    }
}

void AudioManager::SetSfxVolume(float newVolume) {
    sfxVolume = unitValue(newVolume);
    for (const auto& source : audioSources) {
        if (source) {
            source->setVolume(sfxVolume);
        }
    }
    // The voice has no level of its own here and follows the effects volume.
    if (marlekVoiceSource) {
        marlekVoiceSource->setVolume(sfxVolume);
    }
}
