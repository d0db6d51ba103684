/*
 * Holds textures handed back so that a later request of equal size, format and opacity can reuse
 * one. Each is stamped with the frame it came in, becomes available after kRestFrames and is
 * dropped at a frame's end once too old or unwanted. bytes_ must change with every entry added or
 * removed.
 */
#include "platform/backends/gles2/spare_textures.hpp"

#include <algorithm>

namespace engine::gles2 {

void SpareTextures::give(std::unique_ptr<Texture> texture) {
    if (!texture || texture->byteSize() > kMostBytes) {
        return;
    }
    bytes_ += texture->byteSize();
    spares_.push_back({std::move(texture), frame_});
    // Over the bound the oldest go first: the latest given are the likeliest to be asked for.
    while (bytes_ > kMostBytes) {
        // The newest texture survives this loop, since alone it fits within kMostBytes.
        bytes_ -= spares_.front().texture->byteSize();
        spares_.erase(spares_.begin());
    }
}

std::unique_ptr<Texture> SpareTextures::take(int width, int height, TexelFormat format,
                                             bool opaque) {
    auto found = std::find_if(spares_.begin(), spares_.end(), [&](const Spare& spare) {
        const Texture& texture = *spare.texture;
        return frame_ - spare.since >= kRestFrames && texture.width() == width &&
               texture.height() == height && texture.format() == format &&
               texture.opaque() == opaque;
    });
    if (found == spares_.end()) {
        return nullptr;
    }
    // Ownership moves out before the erase, which would otherwise destroy the texture with its
    // entry.
    std::unique_ptr<Texture> texture = std::move(found->texture);
    spares_.erase(found);
    bytes_ -= texture->byteSize();
    return texture;
}

void SpareTextures::endFrame(const std::function<bool(int width, int height)>& wanted) {
    ++frame_;
    std::erase_if(spares_, [&](const Spare& spare) {
        const Texture& texture = *spare.texture;
        if (frame_ - spare.since <= kKeptFrames && wanted(texture.width(), texture.height())) {
            return false;
        }
        bytes_ -= texture.byteSize();
        return true;
    });
}

} // namespace engine::gles2
