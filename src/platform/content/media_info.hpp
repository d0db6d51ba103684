#pragma once

#include <optional>
#include <string>

namespace engine {

struct PictureSize {
    int width = 0;
    int height = 0;
};

struct SoundInfo {
    double lengthSeconds = 0;
    int sampleRate = 0;
    int channels = 0;
};

// Reads only the headers: the size of a PNG or JPEG and the length of an Ogg Vorbis or WAV
// sound, so that content loads without decoding any pixels or samples.
std::optional<PictureSize> readPictureSize(const std::string& path);
std::optional<SoundInfo> readSoundInfo(const std::string& path);

} // namespace engine
