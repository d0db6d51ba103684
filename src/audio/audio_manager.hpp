#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The run-wide sound manager: the background music, the named sound groups (eSound), a pool of
// eight effect sources and the voice channel of the story character. One global instance exists
// for the whole run; it is made from the template "AudioManager" on first use and survives scene
// loads. A MINI_GAME instance in a scene only lends its sound groups to the global one.
class AudioManager : public engine::Behaviour {
public:
    enum eType : int { GLOBAL = 0, MINI_GAME = 1 };

    enum eSound : int {
        BACKGROUND_MAIN_THEME = 0,
        APT_LOCK_FORVARD = 1,
        APT_LOCK_RIGHT = 2,
        APT_DISPOSABLE = 3,
        APT_SCENARIO = 4,
    };

    // One named group of clips, addressed by number from 0.
    struct SoundData {
        eSound sound = BACKGROUND_MAIN_THEME;
        float volumePercent = 1;
        std::vector<engine::ClipRef> clips;
    };

    static constexpr int NUM_SFX_AT_THE_SAME_TIME = 8;

    // The global instance of the running game, without making one: absent until the first
    // Instance() or a scene that holds one.
    static engine::Ref<AudioManager> existing();
    // True once the application quits, so that nothing torn down late makes a new manager. It
    // belongs to the run: a new runtime starts with it false.
    static bool isShuttingDown();

    eType type = GLOBAL;
    float musicVolume = 1;
    float sfxVolume = 1;
    std::vector<SoundData> sounds;
    float musicVolumePercent = 1;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::AudioSource> musicAudioSource;
    engine::Ref<engine::AudioSource> marlekVoiceSource;
    engine::Ref<AudioManager> minigameAudioManger;

    // The global instance, made from the template "AudioManager" when there is none yet;
    // absent once the application is quitting and no instance is left (using it then raises
    // MissingObjectError).
    static engine::Ref<AudioManager> Instance();

    void onCreate() override;
    void onDisable() override;

    void PlayMusic(eSound soundType, int numClip);
    void PlaySound(eSound soundType, int numClip, bool loop);
    // `delay` counts audio samples of the clip before the line starts.
    void PlayCharacterVoice(eSound soundType, int numClip, std::uint64_t delay);
    float GetSoundClipDuration(eSound soundType, int numClip);

    void StopAllSounds();
    void StartMusicFadeOut(float duration);
    void StartMusicFadeIn(float duration);
    void StopSound(eSound soundType);
    bool IsSoundPlaying(eSound soundType);
    int GetSoundClipNumContainsString(eSound soundType, const std::string& str);
    int GetSoundClipNumWithName(eSound soundType, const std::string& str);
    void PauseAllSounds();
    void ResumeAllSounds();
    void StopMarlekVoice();
    void PauseMarlekVoice();
    void ResumeMarlekVoice();
    // Settings sliders bind to these with their 0..1 value.
    void SetMusicVolume(float newVolume);
    void SetSfxVolume(float newVolume);

    // This instance's group of that key, else the mini-game instance's; nullptr when neither
    // has one.
    const SoundData* GetSoundData(eSound soundType) const;
    // The first effect source that is not playing (a paused one counts as free).
    engine::AudioSource* GetFreeAudioSource() const;
    void ClearReferences();

    engine::Sequence MusicFadeOut(float duration);
    engine::Sequence MusicFadeIn(float duration);
    engine::Sequence WaitAndPlayNextMarlekVoice(eSound soundType, int numClip);

private:
    // The clip a request names: a random one for a negative number, nullptr past the group.
    engine::ClipRef chooseClip(const SoundData& group, int numClip);
    // L of the fades: the music's full volume, read anew at every step.
    float musicLevel() const { return musicVolume * musicVolumePercent; }
    engine::Sequence MusicFade(float duration, bool fadeIn);
};
