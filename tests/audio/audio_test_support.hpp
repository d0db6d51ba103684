#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/runtime.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audio_testing {

// A clip that exists only in memory, as the headless audio model needs nothing but a length.
inline engine::ClipRef clip(const std::string& name, double seconds = 1.0) {
    auto made = std::make_shared<engine::AudioClip>();
    made->name = name;
    made->resourceName = "Test/" + name;
    made->lengthSeconds = seconds;
    made->sampleRate = 44100;
    made->channels = 1;
    return made;
}

inline std::vector<engine::ClipRef> clips(const std::string& prefix, int count,
                                          double seconds = 1.0) {
    std::vector<engine::ClipRef> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(clip(prefix + std::to_string(i), seconds));
    }
    return out;
}

// Watches one source frame by frame: which clip started in which frame, and whether any frame
// passed with nothing sounding between two lines.
class StartRecorder {
public:
    struct Start {
        std::string clip;
        std::uint64_t frame;
    };

    explicit StartRecorder(const engine::AudioSource& source)
        : source_(source), generation_(source.playGeneration()) {}

    // Call once after every frame.
    void sample(std::uint64_t frame) {
        if (source_.playGeneration() != generation_) {
            generation_ = source_.playGeneration();
            starts.push_back({source_.clip() ? source_.clip()->name : "", frame});
        }
        playing[frame] = source_.isPlaying();
    }

    std::vector<std::string> clipNames() const {
        std::vector<std::string> names;
        for (const auto& start : starts) {
            names.push_back(start.clip);
        }
        return names;
    }

    std::vector<Start> starts;
    std::map<std::uint64_t, bool> playing;

private:
    const engine::AudioSource& source_;
    std::uint64_t generation_;
};

} // namespace audio_testing
