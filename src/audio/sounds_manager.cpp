/*
 * Plays a scene's effects and character voices from clip groups looked up by level. An effect
 * borrows the first idle source of a small pool and is dropped when none is idle, while a voice
 * line uses one dedicated source and waits until the line before it ends. Both paths first make
 * sure the sources exist, so requests may come before the first frame. Volumes are worked out when
 * a clip starts, from the effects volume and the group's percent. Waiting is done by sequences,
 * which check their source again when they wake.
 */
#include "audio/sounds_manager.hpp"

#include "audio/source_pool.hpp"
#include "core/managers.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

#include <string>

namespace {

const engine::RecordRegistration<SoundsManager::SoundData>
    soundData("SoundsManager.SoundData", [](auto& f) {
        f.add("level", &SoundsManager::SoundData::level)
            .add("volumePercent", &SoundsManager::SoundData::volumePercent)
            .add("clips", &SoundsManager::SoundData::clips);
    });

const engine::ComponentRegistration<SoundsManager> registration("SoundsManager", [](auto& f) {
    f.add("sfxVolume", &SoundsManager::sfxVolume)
        .add("sounds", &SoundsManager::sounds)
        .add("musicVolume", &SoundsManager::musicVolume)
        .add("musicVolumePercent", &SoundsManager::musicVolumePercent);
});

const engine::OperationRegistration<SoundsManager> operations([](auto& ops) {
    ops.add("StopAllSounds", &SoundsManager::StopAllSounds)
        .add("PauseAllSounds", &SoundsManager::PauseAllSounds)
        .add("ResumeAllSounds", &SoundsManager::ResumeAllSounds)
        .add("StopVoice", &SoundsManager::StopVoice)
        .add("PauseVoice", &SoundsManager::PauseVoice)
        .add("ResumeVoice", &SoundsManager::ResumeVoice);
});

} // namespace

void SoundsManager::Startup() {
    engine::Log::info("Sounds manager starting...");
    // Reports started without any sources; these are made on the first frame or by the first
    // request that needs them.
    setStatus(ManagerStatus::Started);
}

void SoundsManager::onFirstFrame() {
    createSources();
}

void SoundsManager::createSources() {
    // The voice source stands as the mark that everything is made. Without this check the first
    // frame would add a second set after an early request.
    if (voiceSource) {
        return;
    }
    voiceSource = source_pool::addSource(object());
    source_pool::fill(audioSources, object(), NUM_SFX_AT_THE_SAME_TIME);
}

// When two groups share a level, the first in the list wins. The result points into sounds, so it
// holds only while that list is not changed.
const SoundsManager::SoundData* SoundsManager::GetSoundData(CURRENT_LEVEL level) const {
    for (const auto& group : sounds) {
        if (group.level == level) {
            return &group;
        }
    }
    return nullptr;
}

engine::AudioSource* SoundsManager::GetFreeAudioSource() const {
    return source_pool::firstFree(audioSources);
}

engine::ClipRef SoundsManager::clipOf(const SoundData& group, int numClip) const {
    // The range is tested before the slot is read. With three clips, 0 to 2 are valid; -1, 3 or an
    // empty slot end in the warning.
    if (numClip >= 0 && numClip < static_cast<int>(group.clips.size()) && group.clips[numClip]) {
        return group.clips[numClip];
    }
    const std::string level = engine::TypeRegistry::global().enumName(
        typeid(CURRENT_LEVEL), static_cast<int>(group.level));
    engine::Log::warning("SoundsManager on " + object().name() + ": the sound group " + level +
                         " has no clip " + std::to_string(numClip));
    return nullptr;
}

void SoundsManager::PlaySound(CURRENT_LEVEL soundType, int numClip, bool loop, float volumePercent,
                              bool delay) {
    const SoundData* group = GetSoundData(soundType);
    if (group == nullptr) {
        return;
    }
    createSources();
    engine::AudioSource* source = GetFreeAudioSource();
    // Handled before the null check, so the reference passed on may be empty; playWithDelay tests
    // it after its wait. The clip number, loop flag and volume percent are not passed on.
    if (delay) {
        startSequence("playWithDelay",
                      playWithDelay(engine::Ref<engine::AudioSource>(source), *group));
        return;
    }
    if (source == nullptr) {
        return;
    }
    engine::ClipRef clip = clipOf(*group, numClip);
    if (!clip) {
        return;
    }
    // The three factors multiply: an effects volume of 0.5, a group percent of 0.8 and a request
    // percent of 0.5 give 0.2.
    source->setVolume(sfxVolume * group->volumePercent * volumePercent);
    source->setClip(std::move(clip));
    source->setLoop(loop);
    source->play();
}

// Takes the group by value, so the sequence keeps its own copy through the wait and does not
// depend on the sounds list staying as it was.
engine::Sequence SoundsManager::playWithDelay(engine::Ref<engine::AudioSource> aSrc, SoundData s) {
    co_await engine::waitSeconds(2);
    if (!aSrc) {
        co_return; // no source was free when the request came
    }
    engine::ClipRef clip = clipOf(s, 1);
    if (!clip) {
        co_return;
    }
    // Reads the effects volume after the wait, so a change made in those two seconds counts.
    aSrc->setVolume(sfxVolume * s.volumePercent);
    aSrc->setClip(std::move(clip));
    aSrc->setLoop(false);
    aSrc->play();
}

// Starts a voice line at once, or queues it when a different clip is sounding. A queued line comes
// back here through WaitAndPlayNextVoice with a delay of 0, so the delay asked for applies only to
// a line that need not wait.
void SoundsManager::PlayCharacterVoice(CURRENT_LEVEL level, int numClip, std::uint64_t delay) {
    const SoundData* group = GetSoundData(level);
    if (group == nullptr) {
        return;
    }
    createSources();
    engine::ClipRef clip = clipOf(*group, numClip);
    if (!clip) {
        return;
    }
    // createSources has run by now, so there is a voice source to use.
    engine::AudioSource& voice = *voiceSource;
    // The line waits for the one that sounds; the screen's darkness is not the voice's to stop
    // (a room fading in would stay dark).
    if (voice.isPlaying() && voice.clip() != clip) {
        // Passes the level and number rather than the clip, so the group is looked up again when
        // the turn comes.
        startSequence("WaitAndPlayNextVoice", WaitAndPlayNextVoice(level, numClip));
        return;
    }
    // Asking again for the line that sounds starts it over.
    voice.setVolume(group->volumePercent * sfxVolume);
    voice.setClip(std::move(clip));
    voice.playDelayed(static_cast<double>(delay));
}

engine::Sequence SoundsManager::WaitAndPlayNextVoice(CURRENT_LEVEL soundType, int numClip) {
    while (voiceSource && voiceSource->isPlaying()) {
        co_await engine::nextFrame();
    }
    // Goes through the full request again instead of playing directly: if another waiting line has
    // just taken the source, this one finds a different clip sounding and waits once more.
    PlayCharacterVoice(soundType, numClip, 0);
}

void SoundsManager::StopAllSounds() {
    source_pool::stopAll(audioSources);
}

void SoundsManager::PauseAllSounds() {
    source_pool::pauseAll(audioSources);
}

void SoundsManager::ResumeAllSounds() {
    source_pool::resumePaused(audioSources);
}

void SoundsManager::StopVoice() {
    if (voiceSource) {
        voiceSource->stop();
    }
}

void SoundsManager::PauseVoice() {
    if (voiceSource) {
        voiceSource->pause();
    }
}

void SoundsManager::ResumeVoice() {
    if (voiceSource) {
        voiceSource->resume();
    }
}

engine::Ref<SoundsManager> Managers::Sounds() {
    return published<SoundsManager>(kSounds);
}
