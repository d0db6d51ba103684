#include "platform/backends/gles2/picture_texture.hpp"

#include <algorithm>

namespace engine::gles2 {

PictureTexture::PictureTexture(int width, int height, bool opaque, TexelFormat format)
    : width_(width), height_(height), opaque_(opaque), format_(format),
      strips_(layout(width, height, format)) {}

std::vector<PictureTexture::Strip> PictureTexture::layout(int width, int height,
                                                          TexelFormat format) {
    std::size_t bytes = static_cast<std::size_t>(width) * height * bytesPerTexel(format);
    int count = bytes >= kStripFrom && height >= 2 * kStrips ? kStrips : 1;
    std::vector<Strip> strips;
    for (int k = 0; k < count; ++k) {
        // Edges at k/count of the height, where a sphere's rings meet.
        int first = static_cast<int>(static_cast<long long>(height) * k / count);
        int next = static_cast<int>(static_cast<long long>(height) * (k + 1) / count);
        Strip strip;
        strip.firstRow = first;
        strip.rows = next - first;
        strip.textureFirstRow = std::max(0, first - 1);
        strip.textureRows = std::min(height, next + 1) - strip.textureFirstRow;
        strip.v0 = static_cast<float>(first) / static_cast<float>(height);
        strip.v1 = static_cast<float>(next) / static_cast<float>(height);
        strip.vOrigin = static_cast<float>(strip.textureFirstRow) / static_cast<float>(height);
        strip.vScale = static_cast<float>(height) / static_cast<float>(strip.textureRows);
        strip.format = format;
        strips.push_back(std::move(strip));
    }
    return strips;
}

std::size_t PictureTexture::byteSize() const {
    std::size_t bytes = 0;
    for (const Strip& strip : strips_) {
        bytes += static_cast<std::size_t>(strip.textureRows) * width_ * bytesPerTexel(strip.format);
    }
    return bytes;
}

std::size_t PictureTexture::bytesCreated() const {
    std::size_t bytes = 0;
    for (const Strip& strip : strips_) {
        if (strip.texture) {
            bytes += strip.texture->byteSize();
        }
    }
    return bytes;
}

void PictureTexture::setStrip(const GlApi& gl, std::size_t strip, TexelFormat format,
                              const std::uint8_t* pixels) {
    Strip& into = strips_.at(strip);
    into.format = format;
    into.texture = std::make_unique<Texture>(gl, width_, into.textureRows, opaque_, format, pixels);
}

void PictureTexture::update(const GlApi& gl, int firstRow, int rows, const std::uint8_t* pixels) {
    const std::size_t stride = static_cast<std::size_t>(width_) * bytesPerTexel(format_);
    for (Strip& strip : strips_) {
        int from = std::max(firstRow, strip.textureFirstRow);
        int to = std::min(firstRow + rows, strip.textureFirstRow + strip.textureRows);
        if (from >= to) {
            continue;
        }
        if (!strip.texture) {
            strip.texture =
                std::make_unique<Texture>(gl, width_, strip.textureRows, opaque_, format_);
        }
        strip.texture->update(0, from - strip.textureFirstRow, width_, to - from,
                              pixels + static_cast<std::size_t>(from - firstRow) * stride);
    }
}

} // namespace engine::gles2
