#include "platform/backends/gles2/texture.hpp"

namespace engine::gles2 {

namespace {
GLenum pixelType(TexelFormat format) {
    return format == TexelFormat::Rgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
}
} // namespace

Texture::Texture(const GlApi& gl, const PixelImage& image)
    : gl_(gl), width_(image.width), height_(image.height), opaque_(image.isOpaque()) {
    create(image.channels == 4 ? GL_RGBA : GL_RGB, image.pixels.data());
}

Texture::Texture(const GlApi& gl, int width, int height, bool opaque, TexelFormat format)
    : gl_(gl), width_(width), height_(height), opaque_(opaque), format_(format) {
    create(format == TexelFormat::Rgb565 ? GL_RGB : GL_RGBA, nullptr);
}

Texture::~Texture() {
    gl_.DeleteTextures(1, &id_);
}

void Texture::create(GLenum format, const void* pixels) {
    gl_.GenTextures(1, &id_);
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGB rows are not 4-byte aligned in general.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A desktop context picks its storage from the internal format alone: name the 16-bit one.
    GLint internal = static_cast<GLint>(format);
    if (format_ == TexelFormat::Rgb565 && gl_.flavour == GlFlavour::DesktopCore) {
        internal = GL_RGB565;
    }
    gl_.TexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, format, pixelType(format_),
                   pixels);
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height,
                      format_ == TexelFormat::Rgb565 ? GL_RGB : GL_RGBA, pixelType(format_),
                      pixels);
}

} // namespace engine::gles2
