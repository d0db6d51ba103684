#include "platform/backends/gles2/texture_cache.hpp"

#include "platform/backends/gles2/banded_decode.hpp"
#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/log.hpp"

#include <fstream>

#include <vector>

namespace engine::gles2 {

namespace {
// Textures drawn within this many frames stay whatever the budget says.
constexpr std::uint64_t kRecentFrames = 120;
} // namespace

TextureCache::TextureCache(const GlApi& gl, std::size_t budgetBytes)
    : gl_(gl), budget_(budgetBytes) {}

const Texture* TextureCache::acquire(const Picture& picture) {
    if (auto found = textures_.find(picture.path); found != textures_.end()) {
        found->second.lastUsedFrame = frame_;
        return found->second.texture.get();
    }
    if (failed_.count(picture.path)) {
        return nullptr;
    }
    if (!decoder_.knows(picture.path) && isJpeg(picture.path) && hasFastJpegDecoder()) {
        return uploadInBands(picture.path);
    }
    return upload(picture.path, decoder_.wait(picture.path));
}

bool TextureCache::isJpeg(const std::string& path) {
    unsigned char start[3] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(start), 3);
    return in && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
}

const Texture* TextureCache::uploadInBands(const std::string& path) {
    BandedDecode decode(path);
    int width = 0, height = 0;
    if (!decode.waitForSize(width, height)) {
        return upload(path, {std::nullopt, decode.error()});
    }
    auto texture = std::make_unique<Texture>(gl_, width, height, true);
    int rowsDone = 0;
    while (std::optional<BandedDecode::Band> band = decode.next()) {
        texture->update(0, band->firstRow, width, band->rows, band->rgba.data());
        rowsDone += band->rows;
    }
    if (rowsDone != height) {
        std::string error = decode.error();
        return upload(path, {std::nullopt, error.empty() ? path + ": decoding stopped" : error});
    }
    return keep(path, std::move(texture));
}

void TextureCache::prefetch(const std::string& path) {
    if (!textures_.count(path) && !failed_.count(path)) {
        decoder_.request(path);
    }
}

void TextureCache::uploadPrefetched() {
    while (auto finished = decoder_.takeAny()) {
        if (!textures_.count(finished->first)) {
            upload(finished->first, std::move(finished->second));
        }
    }
}

const Texture* TextureCache::upload(const std::string& path, PictureDecoder::Result result) {
    if (!result.value) {
        failed_.insert(path);
        Log::warning("Picture not shown: " + result.error);
        return nullptr;
    }
    return keep(path, std::make_unique<Texture>(gl_, *result.value));
}

const Texture* TextureCache::keep(const std::string& path, std::unique_ptr<Texture> texture) {
    residentBytes_ += texture->byteSize();
    const Texture* kept = texture.get();
    textures_[path] = Entry{std::move(texture), frame_};
    evictUnused();
    return kept;
}

void TextureCache::endFrame() {
    ++frame_;
    evictUnused();
}

void TextureCache::evictUnused() {
    while (residentBytes_ > budget_) {
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it) {
            if (frame_ - it->second.lastUsedFrame > kRecentFrames &&
                (oldest == textures_.end() ||
                 it->second.lastUsedFrame < oldest->second.lastUsedFrame)) {
                oldest = it;
            }
        }
        if (oldest == textures_.end()) {
            return;
        }
        residentBytes_ -= oldest->second.texture->byteSize();
        textures_.erase(oldest);
    }
}

} // namespace engine::gles2
