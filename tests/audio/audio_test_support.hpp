#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/runtime.hpp"

#include <gtest/gtest.h>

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

    // Call once after every frame, with the frame's number and clock time.
    void sample(std::uint64_t frame, double time) {
        times[frame] = time;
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
    std::map<std::uint64_t, double> times;

private:
    const engine::AudioSource& source_;
    std::uint64_t generation_;
};

// Each start after the first came in the first frame at or past the end of the line before it
// (`lengths`: seconds by clip name); with `noSilentFrame`, something sounded in the frame before.
inline void expectBackToBack(const StartRecorder& recorder,
                             const std::map<std::string, double>& lengths, bool noSilentFrame) {
    for (std::size_t i = 1; i < recorder.starts.size(); ++i) {
        const auto& previous = recorder.starts[i - 1];
        const auto& next = recorder.starts[i];
        const double endsAt = recorder.times.at(previous.frame) + lengths.at(previous.clip);
        EXPECT_GE(recorder.times.at(next.frame), endsAt - 1e-6) << next.clip << " overlapped";
        EXPECT_LT(recorder.times.at(next.frame - 1), endsAt - 1e-6) << next.clip << " started late";
        if (noSilentFrame) {
            EXPECT_TRUE(recorder.playing.at(next.frame - 1))
                << "no silent frame before " << next.clip;
        }
    }
}

} // namespace audio_testing
