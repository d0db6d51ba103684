#pragma once

#include "platform/backends/gles2/gl_api.hpp"
#include "platform/backends/gles2/pixel_image.hpp"

namespace engine::gles2 {

// How a texture keeps its pixels: RGBA, or at half the memory 16-bit RGB 5:6:5 for opaque
// pictures and RGB 5:5:5 with one bit of alpha for pictures whose texels are either opaque or
// clear (GLES2 and WebGL 1 take them as GL_RGB/GL_UNSIGNED_SHORT_5_6_5 and
// GL_RGBA/GL_UNSIGNED_SHORT_5_5_5_1).
enum class TexelFormat { Rgba8, Rgb565, Rgba5551 };

inline int bytesPerTexel(TexelFormat format) {
    return format == TexelFormat::Rgba8 ? 4 : 2;
}

// One GL texture, owned. Clamped at the edges and filtered linearly without mipmaps, which every
// GLES2-level device takes for pictures of any size.
class Texture {
public:
    Texture(const GlApi& gl, const PixelImage& image);
    // An empty texture, e.g. a glyph atlas, a render target or a picture uploaded in bands; or
    // one made from pixels in the format, rows top first.
    Texture(const GlApi& gl, int width, int height, bool opaque = false,
            TexelFormat format = TexelFormat::Rgba8, const std::uint8_t* pixels = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    TexelFormat format() const { return format_; }
    // Made from pixels without an alpha channel: drawing it needs no blending.
    bool opaque() const { return opaque_; }
    // Bytes the texture holds on the device, roughly.
    std::size_t byteSize() const {
        return static_cast<std::size_t>(width_) * height_ * bytesPerTexel(format_);
    }

    // Replaces a rectangle with pixels in the texture's own format, rows top first.
    void update(int x, int y, int width, int height, const std::uint8_t* pixels);

private:
    void create(const void* pixels);
    void setParameters();

    const GlApi& gl_;
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    TexelFormat format_ = TexelFormat::Rgba8;
};

} // namespace engine::gles2
