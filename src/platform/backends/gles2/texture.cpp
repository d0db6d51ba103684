/*
 * Creates, refills and deletes one GL texture. Both constructors allocate its storage with the
 * same filtering and clamping, and null pixels leave the contents undefined until update fills
 * them. The stored format picks the GL format and type for create and for later updates, so pixels
 * must be packed to match. Creating or updating leaves the texture bound and the unpack alignment
 * at 1, which later GL calls inherit.
 */
#include "platform/backends/gles2/texture.hpp"

namespace engine::gles2 {

namespace {
GLenum pixelFormat(TexelFormat format) {
    return format == TexelFormat::Rgb565 ? GL_RGB : GL_RGBA;
}
GLenum pixelType(TexelFormat format) {
    switch (format) {
    case TexelFormat::Rgb565:
        return GL_UNSIGNED_SHORT_5_6_5;
    case TexelFormat::Rgba5551:
        return GL_UNSIGNED_SHORT_5_5_5_1;
    case TexelFormat::Rgba8:
        break;
    }
    return GL_UNSIGNED_BYTE;
}
} // namespace

Texture::Texture(const GlApi& gl, const PixelImage& image)
    : gl_(gl), width_(image.width), height_(image.height), opaque_(image.isOpaque()) {
    if (image.channels == 4) {
        create(image.pixels.data());
        return;
    }
    // RGB rows are not 4-byte aligned in general.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.GenTextures(1, &id_);
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    setParameters();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width_, height_, 0, GL_RGB, GL_UNSIGNED_BYTE,
                   image.pixels.data());
}

Texture::Texture(const GlApi& gl, int width, int height, bool opaque, TexelFormat format,
                 const std::uint8_t* pixels)
    : gl_(gl), width_(width), height_(height), opaque_(opaque), format_(format) {
    create(pixels);
}

Texture::~Texture() {
    // gl_ is a reference, so the GlApi has to outlive the texture.
    gl_.DeleteTextures(1, &id_);
}

void Texture::setParameters() {
    // GL's default minifying filter reads mipmaps; none are made here, so without this the texture
    // would be incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::create(const void* pixels) {
    gl_.GenTextures(1, &id_);
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    setParameters();
    // Rows are tightly packed: three 16-bit texels take 6 bytes, where the default alignment of 4
    // would step 8.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A desktop context picks its storage from the internal format alone: name the 16-bit ones.
    GLint internal = static_cast<GLint>(pixelFormat(format_));
    // GLES2 wants the internal format equal to the pixel format, so elsewhere the unsized name
    // stays.
    if (gl_.flavour == GlFlavour::DesktopCore && format_ != TexelFormat::Rgba8) {
        internal = format_ == TexelFormat::Rgb565 ? GL_RGB565 : GL_RGB5_A1;
    }
    gl_.TexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, pixelFormat(format_),
                   pixelType(format_), pixels);
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, pixelFormat(format_),
                      pixelType(format_), pixels);
}

} // namespace engine::gles2
