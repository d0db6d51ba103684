#pragma once

#include "platform/backends/gles2/gl_api.hpp"
#include "platform/backends/gles2/pixel_image.hpp"

namespace engine::gles2 {

// One GL texture, owned. Clamped at the edges and filtered linearly without mipmaps, which every
// GLES2-level device takes for pictures of any size.
class Texture {
public:
    Texture(const GlApi& gl, const PixelImage& image);
    // An empty RGBA texture, e.g. a glyph atlas, a render target or a picture uploaded in bands.
    Texture(const GlApi& gl, int width, int height, bool opaque = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Made from pixels without an alpha channel: drawing it needs no blending.
    bool opaque() const { return opaque_; }
    // Bytes the texture holds on the device, roughly.
    std::size_t byteSize() const { return static_cast<std::size_t>(width_) * height_ * 4; }

    // Replaces a rectangle of an RGBA texture with RGBA pixels, rows top first.
    void update(int x, int y, int width, int height, const std::uint8_t* rgba);

private:
    void create(GLenum format, const void* pixels);

    const GlApi& gl_;
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

} // namespace engine::gles2
