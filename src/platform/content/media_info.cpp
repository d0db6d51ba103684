#include "platform/content/media_info.hpp"

#include "platform/content/media_check.hpp"
#include "platform/files.hpp"

#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Up to `bytes` of the file from `offset`; fewer where it ends.
std::vector<std::uint8_t> readPart(std::ifstream& in, std::streamoff offset, std::size_t bytes) {
    std::vector<std::uint8_t> data(bytes);
    in.clear();
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

// Picture sizes sit in the first segments; a large photo need not be read whole.
std::vector<std::uint8_t> readHead(const std::string& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    return readPart(in, 0, bytes);
}

// An Ogg file's length from its first and last pages: a scene names megabytes of music and
// voices, and their lengths are read in the frame the scene is built. A last page is mostly a
// few kilobytes; only where it is not are the most it can be read.
std::optional<SoundInfo> oggInfoFromEnds(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    constexpr std::size_t kFirstTail = 16 * 1024;
    if (size <= static_cast<std::streamoff>(kFirstTail)) {
        return std::nullopt; // short enough to walk whole: read once, by the caller
    }
    const std::vector<std::uint8_t> head = readPart(in, 0, 4096);
    if (head.size() < 4 || std::memcmp(head.data(), "OggS", 4) != 0) {
        return std::nullopt;
    }
    for (const std::size_t tailBytes : {kFirstTail, kOggLastPageBytes}) {
        if (size <= static_cast<std::streamoff>(tailBytes)) {
            return std::nullopt; // no longer than its longest last page: walked whole
        }
        const std::vector<std::uint8_t> tail =
            readPart(in, size - static_cast<std::streamoff>(tailBytes), tailBytes);
        if (std::optional<SoundInfo> info =
                oggInfoOfEnds({head.data(), head.size()}, {tail.data(), tail.size()})) {
            return info;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PictureSize> readPictureSize(const std::string& path) {
    const std::vector<std::uint8_t> head = readHead(path, 256 * 1024);
    return pictureSizeOf({head.data(), head.size()});
}

std::optional<SoundInfo> readSoundInfo(const std::string& path) {
    if (std::optional<SoundInfo> info = oggInfoFromEnds(path)) {
        return info;
    }
    // A short file, a WAV, or an Ogg whose end is not a whole last page: walked from the first
    // page, the file read in one go.
    const std::optional<std::string> data = readTextFile(path);
    if (!data) {
        return std::nullopt;
    }
    return soundInfoOf({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
}

} // namespace engine
