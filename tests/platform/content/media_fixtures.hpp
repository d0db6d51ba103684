#pragma once

#include "core/save_test_support.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Real files of the tests and the game, and damaged copies of them.
namespace media_fixtures {

using ByteList = std::vector<std::uint8_t>;

inline ByteList bytesOf(const std::string& path) {
    const std::string text = readBytes(path);
    return ByteList(text.begin(), text.end());
}

inline ByteList cut(ByteList bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

inline ByteList halved(ByteList bytes) {
    return cut(std::move(bytes), bytes.size() / 2);
}

inline void putBigEndian(ByteList& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }
}

// Where the first segment of that marker starts (its 0xFF) in the JPEG, or 0.
inline std::size_t jpegSegment(const ByteList& bytes, std::uint8_t marker) {
    for (std::size_t i = 2; i + 4 < bytes.size();) {
        if (bytes[i + 1] == marker) {
            return i;
        }
        i += 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
    }
    return 0;
}

// The JPEG of the tests with its frame header claiming another size.
inline ByteList jpegClaiming(int width, int height) {
    ByteList bytes = bytesOf(AFTERHOURS_TEST_CONTENT "/desktop_heading_pitch_jpeg.jpg");
    for (std::size_t i = 2; i + 9 < bytes.size();) {
        if (bytes[i + 1] == 0xC0) {
            putBigEndian(bytes, i + 5, static_cast<std::uint32_t>(height), 2);
            putBigEndian(bytes, i + 7, static_cast<std::uint32_t>(width), 2);
            return bytes;
        }
        i += 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
    }
    return bytes;
}

inline std::uint32_t pngChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return c ^ 0xFFFFFFFFu;
}

// The PNG of the tests with its header claiming another size, its checksum made to match.
inline ByteList pngClaiming(std::uint32_t width, std::uint32_t height) {
    ByteList bytes = bytesOf(AFTERHOURS_TEST_CONTENT "/ui_icon.png");
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    putBigEndian(bytes, 29, pngChecksum(bytes.data() + 12, 17), 4);
    return bytes;
}

} // namespace media_fixtures
