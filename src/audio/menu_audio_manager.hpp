#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <string>

class ClickSound;

// The menu's music on two channels that change tracks by a cross-fade, and the menu's volume
// and mute settings. The music channels ignore the listener's volume and pause, so the sound
// settings act on every other sound (the clicks) and the music settings on the music alone.
class MenuAudioManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> music1Source;
    engine::Ref<engine::AudioSource> music2Source;
    // Clip names below "Music/Menu/".
    std::string introBGMusic;
    std::string levelBGMusic;
    // The click of the menu, on this manager's object.
    engine::Ref<ClickSound> clickSound;
    engine::Ref<engine::AudioSource> _activeMusic;
    engine::Ref<engine::AudioSource> _inactiveMusic;
    // Volume change per second during a cross-fade, before scaling by the music volume.
    float crossFadeRate = 1.5f;
    bool _crossFading = false;
    float _musicVolume = 1;

    void onCreate() override;

    void PlayLevelMusic();
    void PlayIntroMusic();
    void StopMusic();
    // Dropped while a cross-fade runs.
    void PlayMusic(engine::ClipRef clip);
    engine::Sequence CrossFadeMusic(engine::ClipRef clip);

    // The properties that the menu's controls set.
    float soundVolume() const;
    void setSoundVolume(float volume);
    float musicVolume() const { return _musicVolume; }
    void setMusicVolume(float volume);
    bool soundMute() const;
    void setSoundMute(bool mute);
    bool musicMute() const;
    void setMusicMute(bool mute);

private:
    void playNamed(const std::string& name);
};
