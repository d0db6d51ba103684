#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::desktop {

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 16-bit interleaved samples, ready for a sound device buffer.
struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    double lengthSeconds() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<double>(samples.size()) / channels / sampleRate
                   : 0;
    }
};

// Decodes an Ogg Vorbis or a PCM WAV file (told apart by content). Throws SoundError naming the
// file and what is wrong with it.
DecodedSound decodeSoundFile(const std::string& path);
DecodedSound decodeSound(const std::vector<std::uint8_t>& bytes, const std::string& name);

} // namespace engine::desktop
