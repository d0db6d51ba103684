#include "platform/backends/desktop/sound_decoder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.hpp"

// The decoder's own header part, then its implementation in this file only.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine::desktop {

namespace {

std::uint32_t readLe32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Decoded straight into the samples' own buffer, sized from the stream's length: a minute of
// music is ~10 MB, and a second whole copy of it on the way to the device doubled the peak.
DecodedSound decodeVorbis(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    int error = 0;
    stb_vorbis* stream =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!stream) {
        throw SoundError(name + ": not a readable Ogg Vorbis file");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    if (info.channels <= 0 || info.sample_rate <= 0) {
        stb_vorbis_close(stream);
        throw SoundError(name + ": not a readable Ogg Vorbis file");
    }
    DecodedSound sound{info.channels, static_cast<int>(info.sample_rate), {}};
    // The length comes from the last page; a damaged one could claim any size, so the buffer is
    // grown as it fills beyond what the file could plausibly hold.
    constexpr std::size_t kMostSamplesPerByte = 64;
    const std::size_t claimed =
        static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(stream)) * info.channels;
    sound.samples.reserve(std::min(claimed, bytes.size() * kMostSamplesPerByte));
    constexpr int kChunkFrames = 4096;
    std::vector<short> chunk(static_cast<std::size_t>(kChunkFrames) * info.channels);
    for (;;) {
        const int frames = stb_vorbis_get_samples_short_interleaved(
            stream, info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (frames <= 0) {
            break;
        }
        sound.samples.insert(sound.samples.end(), chunk.begin(),
                             chunk.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
    }
    stb_vorbis_close(stream);
    return sound;
}

// Plain PCM in 8 or 16 bits, the formats the content tools write; every chunk length is checked
// against the file so a damaged header cannot read past it.
DecodedSound decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= size) {
        std::uint32_t length = readLe32(data + at + 4);
        const std::uint8_t* body = data + at + 8;
        if (length > size - at - 8) {
            throw SoundError(name + ": WAV chunk runs past the end of the file");
        }
        if (std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16) {
            if (readLe16(body) != 1) {
                throw SoundError(name + ": WAV is not plain PCM");
            }
            channels = readLe16(body + 2);
            rate = static_cast<int>(readLe32(body + 4));
            bits = readLe16(body + 14);
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat || channels <= 0 || rate <= 0 || (bits != 8 && bits != 16)) {
                throw SoundError(name + ": WAV needs 8 or 16-bit PCM and a format before its data");
            }
            DecodedSound sound{channels, rate, {}};
            std::size_t count = bits == 16 ? length / 2 : length;
            count -= count % static_cast<std::size_t>(channels);
            sound.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                sound.samples[i] =
                    bits == 16 ? static_cast<std::int16_t>(readLe16(body + i * 2))
                               : static_cast<std::int16_t>((static_cast<int>(body[i]) - 128) << 8);
            }
            return sound;
        }
        at += 8 + length + (length & 1);
    }
    throw SoundError(name + ": WAV has no sound data");
}

} // namespace

DecodedSound decodeSound(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
            throw SoundError(name + ": file too large");
        }
        return decodeVorbis(bytes, name);
    }
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
        return decodeWav(bytes, name);
    }
    throw SoundError(name + ": neither Ogg Vorbis nor WAV");
}

DecodedSound decodeSoundFile(const std::string& path) {
    const std::string text = readWholeFileOr<SoundError>(path, "sound");
    return decodeSound(std::vector<std::uint8_t>(text.begin(), text.end()), path);
}

} // namespace engine::desktop
