/*
 * Plays the run's background music, sound effects and character voice through a global
 * AudioManager, which Instance() finds among the runtime's services or builds from its template.
 * onCreate settles an instance's role: a mini-game one links itself to the global one, a surplus
 * global one destroys itself, and the first global one makes the sources and starts the main
 * theme. Effect and voice requests go from an eSound key through GetSoundData to a clip and a
 * source, which makes a mini-game's groups reachable until its onDisable has them dropped.
 * PlayMusic looks only at the instance's own groups.
 */
#include "audio/audio_manager.hpp"

#include "audio/source_pool.hpp"
#include "core/settings_file.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/content/field.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

#include <stdexcept>

namespace {

const engine::RequiresTemplate audioTemplate("AudioManager",
                                             "the global music and voice player is made from it");

const engine::EnumRegistration<AudioManager::eType> types("AudioManager.eType",
                                                          {{"GLOBAL", AudioManager::GLOBAL},
                                                           {"MINI_GAME", AudioManager::MINI_GAME}});

const engine::EnumRegistration<AudioManager::eSound>
    soundKeys("AudioManager.eSound",
              {{"BACKGROUND_MAIN_THEME", AudioManager::BACKGROUND_MAIN_THEME},
               {"APT_LOCK_FORVARD", AudioManager::APT_LOCK_FORVARD},
               {"APT_LOCK_RIGHT", AudioManager::APT_LOCK_RIGHT},
               {"APT_DISPOSABLE", AudioManager::APT_DISPOSABLE},
               {"APT_SCENARIO", AudioManager::APT_SCENARIO}});

const engine::RecordRegistration<AudioManager::SoundData>
    soundData("AudioManager.SoundData", [](auto& f) {
        f.add("sound", &AudioManager::SoundData::sound)
            .add("volumePercent", &AudioManager::SoundData::volumePercent)
            .add("clips", &AudioManager::SoundData::clips);
    });

// A component's "type" key names its component type, so content sets the field `type` as
// "managerType".
const engine::ComponentRegistration<AudioManager> registration("AudioManager", [](auto& f) {
    f.add("managerType", &AudioManager::type)
        .add("musicVolume", &AudioManager::musicVolume)
        .add("sfxVolume", &AudioManager::sfxVolume)
        .add("sounds", &AudioManager::sounds)
        .add("musicVolumePercent", &AudioManager::musicVolumePercent);
});

// What a control of a scene holding the manager may call (volume sliders, pause buttons).
const engine::OperationRegistration<AudioManager> operations([](auto& ops) {
    ops.add("SetMusicVolume", &AudioManager::SetMusicVolume)
        .add("SetSfxVolume", &AudioManager::SetSfxVolume)
        .add("StopAllSounds", &AudioManager::StopAllSounds)
        .add("PauseAllSounds", &AudioManager::PauseAllSounds)
        .add("ResumeAllSounds", &AudioManager::ResumeAllSounds)
        .add("StopMarlekVoice", &AudioManager::StopMarlekVoice)
        .add("PauseMarlekVoice", &AudioManager::PauseMarlekVoice)
        .add("ResumeMarlekVoice", &AudioManager::ResumeMarlekVoice)
        .add("StartMusicFadeOut", &AudioManager::StartMusicFadeOut)
        .add("StartMusicFadeIn", &AudioManager::StartMusicFadeIn);
});

// Sources do not remember which group they were started for, so a source is matched to a group by
// its clip. A clip listed in two groups therefore counts for both. A source without a clip matches
// nothing, even if the group has an empty entry.
bool holdsClipOf(const engine::AudioSource& source, const AudioManager::SoundData& group) {
    const engine::ClipRef& clip = source.clip();
    if (!clip) {
        return false;
    }
    for (const auto& candidate : group.clips) {
        if (candidate == clip) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {
// Kept as a value in the runtime's services rather than as a static, so it ends with its run.
// Instance() is what sets it.
struct AudioShutdown {
    bool shuttingDown = false;
};

// True while Instance() builds the template, so that a template whose manager is not GLOBAL
// (and so asks for the global one on create) cannot recurse without end.
bool creatingInstance = false;
} // namespace

engine::Ref<AudioManager> AudioManager::existing() {
    return engine::Runtime::current().services().find<AudioManager>();
}

bool AudioManager::isShuttingDown() {
    return engine::Runtime::exists() &&
           engine::Runtime::current().services().value<AudioShutdown>().shuttingDown;
}

engine::Ref<AudioManager> AudioManager::Instance() {
    const auto none = [] {
        return engine::Ref<AudioManager>::missing("missing object: no AudioManager is running");
    };
    if (!engine::Runtime::exists()) {
        return none();
    }
    engine::Runtime& runtime = engine::Runtime::current();
    // A running manager is returned before the quit flag is looked at, so code that runs during
    // shutdown can still use it.
    if (engine::Ref<AudioManager> running = runtime.services().find<AudioManager>()) {
        return running;
    }
    bool& shuttingDown = runtime.services().value<AudioShutdown>().shuttingDown;
    // The quit request is noted here, at the first call that finds no manager after it. From then
    // on this runtime gets no new one.
    if (runtime.app().quitRequested) {
        shuttingDown = true;
    }
    if (shuttingDown || creatingInstance) {
        return none();
    }
    // Resets the flag through its destructor, so an exception from instantiate cannot leave it set
    // and block every later attempt.
    struct CreationMark {
        CreationMark() { creatingInstance = true; }
        ~CreationMark() { creatingInstance = false; }
    };
    engine::SceneObject* built = nullptr;
    {
        CreationMark mark;
        built = &engine::instantiate(runtime, "AudioManager");
    }
    engine::SceneObject& object = *built;
    AudioManager* created = object.getComponent<AudioManager>();
    // A template without a GLOBAL manager is a content error. The object just built is destroyed
    // first, so the failed attempt leaves nothing behind in the world.
    if (created == nullptr || created->type != GLOBAL) {
        runtime.world().destroy(object);
        throw engine::ContentError(runtime.resources().templatePath("AudioManager") +
                                   ": the template must carry an AudioManager of type GLOBAL");
    }
    runtime.services().publish<AudioManager>(*created);
    return engine::Ref<AudioManager>(created);
}

void AudioManager::onCreate() {
    // A mini-game instance makes no sources. It only registers with the global manager, building
    // that one if needed, and a later mini-game instance replaces an earlier one.
    if (type == MINI_GAME) {
        if (engine::Ref<AudioManager> global = Instance()) {
            global->minigameAudioManger = engine::Ref<AudioManager>(this);
        }
        return;
    }
    engine::Services& services = runtime().services();
    // The manager already running wins, so a scene that carries its own global manager can be
    // loaded again without restarting the music. The newcomer leaves before it touches the
    // settings or makes any source.
    if (engine::Ref<AudioManager> running = services.find<AudioManager>();
        running && running.get() != this) {
        runtime().world().destroy(object());
        return;
    }
    services.publish<AudioManager>(*this);
    object().keepAcrossLoads();

    // The volumes the player chose on a settings panel, in this run or an earlier one.
    musicVolume = SettingsFile::current().musicVolume;
    sfxVolume = SettingsFile::current().effectsVolume;
    // The volumes above and this source must be set before PlayMusic below: it multiplies by
    // musicVolume and returns without playing when there is no music source.
    musicAudioSource = source_pool::addSource(object());
    marlekVoiceSource = source_pool::addSource(object());
    source_pool::fill(audioSources, object(), NUM_SFX_AT_THE_SAME_TIME);
    PlayMusic(BACKGROUND_MAIN_THEME, 0);
}

void AudioManager::onDisable() {
    if (type != MINI_GAME) {
        return;
    }
    // Uses existing() rather than Instance(), so that tearing down a scene cannot create a
    // manager.
    if (engine::Ref<AudioManager> global = existing()) {
        global->ClearReferences();
    }
}

const AudioManager::SoundData* AudioManager::GetSoundData(eSound soundType) const {
    // The instance's own groups come first, so a mini-game cannot override a key the global
    // manager already has. The result points into a `sounds` vector and is valid only while that
    // vector is unchanged and its manager lives.
    for (const auto& group : sounds) {
        if (group.sound == soundType) {
            return &group;
        }
    }
    if (const AudioManager* minigame = minigameAudioManger.getIfAlive()) {
        return minigame->GetSoundData(soundType);
    }
    return nullptr;
}

engine::AudioSource* AudioManager::GetFreeAudioSource() const {
    return source_pool::firstFree(audioSources);
}

engine::ClipRef AudioManager::chooseClip(const SoundData& group, int numClip) {
    const int count = static_cast<int>(group.clips.size());
    if (numClip < 0) {
        numClip = runtime().random().range(0, count);
    }
    if (numClip >= count) {
        return nullptr;
    }
    return group.clips[numClip];
}

void AudioManager::PlaySound(eSound soundType, int numClip, bool loop) {
    const SoundData* group = GetSoundData(soundType);
    if (group == nullptr) {
        return;
    }
    // When no source is free the sound is dropped rather than cutting off another. The clip is
    // chosen only after this check, so a dropped sound draws no random number.
    engine::AudioSource* source = GetFreeAudioSource();
    if (source == nullptr) {
        return;
    }
    // The player's volume and the group's own are multiplied: 0.5 and 0.8 give 0.4.
    source->setVolume(sfxVolume * group->volumePercent);
    engine::ClipRef clip = chooseClip(*group, numClip);
    if (!clip) {
        return;
    }
    source->setClip(std::move(clip));
    source->setLoop(loop);
    source->play();
}

void AudioManager::PlayMusic(eSound soundType, int numClip) {
    const SoundData* group = nullptr;
    // Searches this instance's groups directly, not through GetSoundData, so music listed only by
    // a mini-game is not found.
    for (const auto& candidate : sounds) {
        if (candidate.sound == soundType) {
            group = &candidate;
            break;
        }
    }
    if (group == nullptr) {
        return;
    }
    if (!musicAudioSource) {
        return; // a mini-game instance plays nothing itself
    }
    engine::AudioSource& music = *musicAudioSource;
    music.setLoop(true);
    // Kept in a field because musicLevel() needs the group's share again at each step of a fade.
    // It is applied even if the same clip plays on below, so a new request can change the level
    // without a restart.
    musicVolumePercent = group->volumePercent;
    music.setVolume(musicVolumePercent * musicVolume);

    const int count = static_cast<int>(group->clips.size());
    if (numClip < 0) {
        // Checked before the draw, since an empty group has no clip to index.
        if (count == 0) {
            return;
        }
        music.setClip(group->clips[runtime().random().range(0, count)]);
        music.play();
        return;
    }
    if (numClip >= count) {
        return;
    }
    const engine::ClipRef& wanted = group->clips[numClip];
    // Rooms that name the same music let it run on across the door between them.
    if (music.clip() && wanted && music.clip()->name == wanted->name) {
        return;
    }
    music.setClip(wanted);
    music.play();
}

void AudioManager::PlayCharacterVoice(eSound soundType, int numClip, std::uint64_t delay) {
    const SoundData* group = GetSoundData(soundType);
    if (group == nullptr || !marlekVoiceSource) {
        return;
    }
    engine::AudioSource& voice = *marlekVoiceSource;
    // The line waits for the one that sounds; the screen's darkness is not the voice's to stop
    // (a room fading in would stay dark).
    if (voice.isPlaying()) {
        // Only the key and the number are passed on: a line that had to wait starts without its
        // `delay`, and its group is looked up again when its turn comes.
        startSequence("WaitAndPlayNextMarlekVoice", WaitAndPlayNextMarlekVoice(soundType, numClip));
        return;
    }
    voice.setVolume(group->volumePercent * sfxVolume);
    engine::ClipRef clip = chooseClip(*group, numClip);
    if (!clip) {
        return;
    }
    // Converts samples to seconds at the clip's own rate: 22050 samples of a 44100 Hz clip make
    // 0.5 s. A clip with no sample rate starts at once, which avoids dividing by zero.
    const double seconds =
        clip->sampleRate > 0 ? static_cast<double>(delay) / clip->sampleRate : 0.0;
    voice.setClip(std::move(clip));
    voice.playDelayed(seconds);
}

engine::Sequence AudioManager::WaitAndPlayNextMarlekVoice(eSound soundType, int numClip) {
    // The source is tested anew on every frame, so the wait also ends if the source disappears.
    while (marlekVoiceSource && marlekVoiceSource->isPlaying()) {
        co_await engine::nextFrame();
    }
    // Goes through the whole request again, so if another line has taken the channel in the
    // meantime, this one waits once more.
    PlayCharacterVoice(soundType, numClip, 0);
}

float AudioManager::GetSoundClipDuration(eSound soundType, int numClip) {
    const SoundData* group = GetSoundData(soundType);
    // A negative number is not a random choice here. It gives the warning and 0, as do an unknown
    // group, a number past the end and an empty entry.
    if (group != nullptr && numClip >= 0 && numClip < static_cast<int>(group->clips.size()) &&
        group->clips[numClip]) {
        return static_cast<float>(group->clips[numClip]->lengthSeconds);
    }
    engine::Log::warning("AudioClip list is empty");
    return 0;
}

int AudioManager::GetSoundClipNumContainsString(eSound soundType, const std::string& str) {
    if (const SoundData* group = GetSoundData(soundType)) {
        for (std::size_t i = 0; i < group->clips.size(); ++i) {
            const auto& clip = group->clips[i];
            // The match is case-sensitive and the first one wins. Empty entries are skipped but
            // still counted, so the result is a valid clip number: with an empty entry 0 and
            // "door_open" at 1, "door" gives 1.
            if (clip && clip->name.find(str) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
    }
    // Test for -1 before passing the result on: PlaySound, PlayMusic and PlayCharacterVoice take a
    // negative number as a request for a random clip.
    return -1;
}

int AudioManager::GetSoundClipNumWithName(eSound soundType, const std::string& str) {
    if (const SoundData* group = GetSoundData(soundType)) {
        for (std::size_t i = 0; i < group->clips.size(); ++i) {
            const auto& clip = group->clips[i];
            if (clip && clip->name == str) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

void AudioManager::StopSound(eSound soundType) {
    const SoundData* group = GetSoundData(soundType);
    if (group == nullptr) {
        return;
    }
    // Covers the effect pool only; music and voice have sources of their own and play on.
    for (const auto& source : audioSources) {
        if (source && source->isPlaying() && holdsClipOf(*source, *group)) {
            source->stop();
        }
    }
}

bool AudioManager::IsSoundPlaying(eSound soundType) {
    const SoundData* group = GetSoundData(soundType);
    if (group == nullptr) {
        return false;
    }
    for (const auto& source : audioSources) {
        if (source && source->isPlaying() && holdsClipOf(*source, *group)) {
            return true;
        }
    }
    return false;
}

void AudioManager::ClearReferences() {
    // Stops every effect, including those from the global manager's own groups, and takes the
    // clips off the sources so that they no longer refer to a mini-game's sounds. The music is
    // left running.
    for (const auto& source : audioSources) {
        if (source) {
            source->stop();
            source->setClip(nullptr);
        }
    }
    if (marlekVoiceSource) {
        marlekVoiceSource->stop();
        marlekVoiceSource->setClip(nullptr);
    }
    minigameAudioManger.reset();
}
