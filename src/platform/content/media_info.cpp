#include "platform/content/media_info.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Picture sizes sit in the first segments; a large photo need not be read whole.
std::vector<unsigned char> readHead(const std::string& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data(bytes);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}
std::uint32_t littleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t littleEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::optional<PictureSize> pngSize(const std::vector<unsigned char>& d) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (d.size() < 24 || std::memcmp(d.data(), signature, 8) != 0 ||
        std::memcmp(d.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(bigEndian32(&d[16])),
                       static_cast<int>(bigEndian32(&d[20]))};
}

std::optional<PictureSize> jpegSize(const std::vector<unsigned char>& d) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) {
        return std::nullopt;
    }
    std::size_t i = 2;
    while (i + 9 < d.size()) {
        if (d[i] != 0xFF) {
            return std::nullopt;
        }
        unsigned char marker = d[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        std::size_t length = (std::size_t(d[i + 2]) << 8) | d[i + 3];
        // Start-of-frame markers carry the size; C4, C8 and CC are other segments.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            int height = (d[i + 5] << 8) | d[i + 6];
            int width = (d[i + 7] << 8) | d[i + 8];
            return PictureSize{width, height};
        }
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<SoundInfo> oggInfo(const std::vector<unsigned char>& d) {
    // The identification header follows the first page header; the last page's granule
    // position is the number of samples.
    if (d.size() < 58 || std::memcmp(d.data(), "OggS", 4) != 0) {
        return std::nullopt;
    }
    std::size_t segments = d[26];
    std::size_t packet = 27 + segments;
    if (packet + 16 > d.size() || d[packet] != 0x01 ||
        std::memcmp(&d[packet + 1], "vorbis", 6) != 0) {
        return std::nullopt;
    }
    int channels = d[packet + 11];
    int rate = static_cast<int>(littleEndian32(&d[packet + 12]));
    std::uint64_t granule = 0;
    for (std::size_t i = d.size() - 27; i > 0; --i) {
        if (std::memcmp(&d[i], "OggS", 4) == 0) {
            for (int b = 7; b >= 0; --b) {
                granule = (granule << 8) | d[i + 6 + b];
            }
            break;
        }
    }
    if (rate <= 0) {
        return std::nullopt;
    }
    return SoundInfo{static_cast<double>(granule) / rate, rate, channels};
}

std::optional<SoundInfo> wavInfo(const std::vector<unsigned char>& d) {
    if (d.size() < 44 || std::memcmp(d.data(), "RIFF", 4) != 0 ||
        std::memcmp(&d[8], "WAVE", 4) != 0) {
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    std::size_t i = 12;
    while (i + 8 <= d.size()) {
        std::uint32_t size = littleEndian32(&d[i + 4]);
        if (std::memcmp(&d[i], "fmt ", 4) == 0 && i + 24 <= d.size()) {
            channels = littleEndian16(&d[i + 10]);
            rate = static_cast<int>(littleEndian32(&d[i + 12]));
            bits = littleEndian16(&d[i + 22]);
        } else if (std::memcmp(&d[i], "data", 4) == 0 && rate > 0 && channels > 0 && bits > 0) {
            double frames = static_cast<double>(size) / (channels * (bits / 8));
            return SoundInfo{frames / rate, rate, channels};
        }
        i += 8 + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> readPictureSize(const std::string& path) {
    auto data = readHead(path, 256 * 1024);
    if (auto png = pngSize(data)) {
        return png;
    }
    return jpegSize(data);
}

std::optional<SoundInfo> readSoundInfo(const std::string& path) {
    auto data = readAll(path);
    if (auto ogg = oggInfo(data)) {
        return ogg;
    }
    return wavInfo(data);
}

} // namespace engine
