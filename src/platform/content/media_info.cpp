#include "platform/content/media_info.hpp"

#include "platform/content/media_check.hpp"

#include <fstream>
#include <vector>

namespace engine {

namespace {

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    const std::vector<std::uint8_t> data = readAll(path);
    return soundInfoOf({data.data(), data.size()});
}

} // namespace engine
