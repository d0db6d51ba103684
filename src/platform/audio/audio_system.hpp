#pragma once

#include "platform/content/resources.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class AudioSource;

// What a backend needs to mirror one source onto a sound device this frame.
struct SourceMix {
    std::uint64_t sourceId = 0;          // stable for the source's life, unique within the runtime
    const AudioSource* source = nullptr; // valid for this frame only
    ClipRef clip;                        // the main clip (may be set while nothing plays)
    bool mainSounding = false;           // the main clip is past its delay and not stopped
    bool delayed = false;                // started, waiting for its delay
    bool held = false;                   // paused by the source or by the listener
    bool loop = false;
    double position = 0; // seconds into the main clip
    float volume = 0;    // effective: source volume × listener volume (unless ignored), 0 muted
    std::uint64_t playGeneration = 0;
    struct Shot {
        std::uint64_t id = 0;
        ClipRef clip;
        double position = 0;
        float volume = 0; // effective, as above, times the one-shot's scale
    };
    std::vector<Shot> oneShots;
};

// The audio state of one runtime (runtime().audio()): the global listener's volume and pause and
// the list of live sources. The listener lives on the runtime rather than in statics so that
// every run (and every test) starts with volume 1, unpaused.
class AudioSystem {
public:
    // 0..1, scales every source that does not ignore it; values outside are kept at the ends.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // Holds every source that does not ignore the listener pause, where it is.
    bool listenerPaused() const { return listenerPaused_; }
    void setListenerPaused(bool paused);

    // Every live source (created and not destroyed), in the order they were created.
    std::vector<AudioSource*> sources() const;
    // The sources that have something to play (sounding, delayed, held or with one-shots), in
    // creation order, as a backend mirrors them.
    std::vector<SourceMix> mix() const;

    // Called by AudioSource when it is created and destroyed.
    std::uint64_t add(AudioSource& source);
    void remove(AudioSource& source);
    std::uint64_t nextOneShotId() { return ++lastOneShotId_; }

private:
    struct Entry {
        std::uint64_t id;
        Ref<AudioSource> source;
    };
    std::vector<Entry> sources_;
    std::uint64_t lastSourceId_ = 0;
    std::uint64_t lastOneShotId_ = 0;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
};

} // namespace engine
