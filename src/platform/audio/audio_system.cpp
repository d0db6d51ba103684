/*
 * Keeps the list of audio sources and the listener's volume and pause, and builds a picture of
 * what sounds now for a backend to play. Sources join through add() and leave through remove(),
 * and both walks over the list pass over any that have died. mix() only reads, so it can be called
 * at any time without changing playback.
 */
#include "platform/audio/audio_system.hpp"

#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSystem::setListenerVolume(float volume) {
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::setListenerPaused(bool paused) {
    if (paused == listenerPaused_) {
        return;
    }
    // Every source first counts its running time up to now under the old pause state.
    for (AudioSource* source : sources()) {
        source->settle();
    }
    listenerPaused_ = paused;
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    out.reserve(sources_.size());
    for (const Entry& entry : sources_) {
        if (AudioSource* source = entry.source.getIfAlive()) {
            out.push_back(source);
        }
    }
    return out;
}

std::vector<SourceMix> AudioSystem::mix() const {
    std::vector<SourceMix> out;
    for (const Entry& entry : sources_) {
        const AudioSource* source = entry.source.getIfAlive();
        if (!source) {
            continue;
        }
        SourceMix m;
        m.sourceId = entry.id;
        m.source = source;
        m.clip = source->clip();
        m.delayed = source->isDelayed();
        // Without a settle, mainActive_ can outlast the clip, so the end is checked here too.
        m.mainSounding =
            !m.delayed && source->mainActive_ && !source->mainEndedAt(source->runTime());
        m.held = source->heldNow();
        m.loop = source->loop();
        m.position = source->time();
        m.volume = source->effectiveVolume();
        m.playGeneration = source->playGeneration();
        for (const AudioSource::OneShot& shot : source->oneShots()) {
            // m.volume already includes mute and the listener: 0.5 with a scale of 0.5 gives 0.25.
            // The scale has no upper limit, so the product may exceed 1.
            m.oneShots.push_back({shot.id, shot.clip, shot.position, m.volume * shot.volumeScale});
        }
        // Held sources stay in the list with their position, so a backend can tell a pause from a
        // stop.
        if (m.mainSounding || m.delayed || !m.oneShots.empty()) {
            out.push_back(std::move(m));
        }
    }
    return out;
}

std::uint64_t AudioSystem::add(AudioSource& source) {
    sources_.push_back({++lastSourceId_, Ref<AudioSource>(source)});
    return lastSourceId_;
}

void AudioSystem::remove(AudioSource& source) {
    std::erase_if(sources_, [&](const Entry& entry) {
        AudioSource* live = entry.source.getIfAlive();
        // Entries whose source has died are cleared out along the way.
        return !live || live == &source;
    });
}

} // namespace engine
