#include "platform/content/media_info.hpp"

#include "platform/content/media_check.hpp"
#include "platform/files.hpp"

#include <fstream>
#include <vector>

namespace engine {

namespace {

// Picture sizes sit in the first segments; a large photo need not be read whole.
std::vector<std::uint8_t> readHead(const std::string& path, std::size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> data(bytes);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

} // namespace

std::optional<PictureSize> readPictureSize(const std::string& path) {
    const std::vector<std::uint8_t> head = readHead(path, 256 * 1024);
    return pictureSizeOf({head.data(), head.size()});
}

std::optional<SoundInfo> readSoundInfo(const std::string& path) {
    // An Ogg stream's length is on its last page, so the pages are walked from the first; the
    // file comes in whole blocks (a scene names megabytes of sound, read in the frame it loads).
    const std::optional<std::string> data = readTextFile(path);
    if (!data) {
        return std::nullopt;
    }
    return soundInfoOf({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
}

} // namespace engine
