#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "support/engine_fixture.hpp"

#include <memory>
#include <string>

namespace audio_testing {

// A clip made in code: only its name and length matter to the model.
inline engine::ClipRef makeClip(const std::string& name, double lengthSeconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->resourceName = name;
    clip->lengthSeconds = lengthSeconds;
    clip->sampleRate = 8000;
    clip->channels = 1;
    return clip;
}

// Frames of 1/8 s: every time in these tests is exact in binary, so the cases can name the frame
// at which something changes without any rounding slack.
inline constexpr float kStep = 0.125f;

class AudioTest : public testing_support::EngineTest {
protected:
    engine::AudioSource& addSource(const std::string& name, engine::ClipRef clip = nullptr) {
        engine::AudioSource& source = makeObject(name).addComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        source.setClip(std::move(clip));
        return source;
    }
    // Runs frames of kStep until game time reaches `time`.
    void runUntil(double time) {
        while (runtime.clock().time < time - 1e-9) {
            runtime.runFrame(kStep);
        }
    }
    engine::AudioSystem& audio() { return runtime.audio(); }
};

} // namespace audio_testing
