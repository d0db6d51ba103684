#pragma once

#include "core/current_level.hpp"
#include "core/game_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <cstdint>
#include <vector>

// The game scene's effects and character voices, grouped by story level (plus the general and
// inventory groups). Two effect sources, so at most two effects sound at once, and one voice
// source whose lines queue behind each other. Reached through Managers::Sounds().
class SoundsManager : public engine::Behaviour, public IGameManager {
public:
    struct SoundData {
        CURRENT_LEVEL level = CURRENT_LEVEL::LEVEL_0_0;
        float volumePercent = 1;
        std::vector<engine::ClipRef> clips;
    };

    static constexpr int NUM_SFX_AT_THE_SAME_TIME = 2;

    float sfxVolume = 1;
    std::vector<SoundData> sounds;
    // Kept for content that sets it; this manager plays no music (the global one does).
    float musicVolume = 1;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> voiceSource;
    float musicVolumePercent = 1;

    void Startup() override;
    void onFirstFrame() override;

    // `delay` true plays clip 1 of the group two seconds later.
    void PlaySound(CURRENT_LEVEL soundType, int numClip, bool loop, float volumePercent,
                   bool delay);
    // `delay` is in seconds.
    void PlayCharacterVoice(CURRENT_LEVEL level, int numClip, std::uint64_t delay);
    void StopAllSounds();
    void PauseAllSounds();
    void ResumeAllSounds();
    void StopVoice();
    void PauseVoice();
    void ResumeVoice();

    const SoundData* GetSoundData(CURRENT_LEVEL level) const;
    engine::AudioSource* GetFreeAudioSource() const;

    engine::Sequence playWithDelay(engine::Ref<engine::AudioSource> aSrc, SoundData s);
    engine::Sequence WaitAndPlayNextVoice(CURRENT_LEVEL soundType, int numClip);

private:
    // The voice source and the pool, made once (on the first frame, or by an earlier request).
    void createSources();
    // Clip `numClip` of the group, or nullptr (with a warning naming it) when it has none.
    engine::ClipRef clipOf(const SoundData& group, int numClip) const;
};
