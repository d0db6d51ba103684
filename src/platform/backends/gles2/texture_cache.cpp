#include "platform/backends/gles2/texture_cache.hpp"

#include "platform/log.hpp"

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
    return upload(picture.path, decoder_.wait(picture.path));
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
    Entry entry{std::make_unique<Texture>(gl_, *result.value), frame_};
    residentBytes_ += entry.texture->byteSize();
    const Texture* texture = entry.texture.get();
    textures_[path] = std::move(entry);
    evictUnused();
    return texture;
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
