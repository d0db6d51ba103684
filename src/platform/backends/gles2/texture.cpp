#include "platform/backends/gles2/texture.hpp"

namespace engine::gles2 {

Texture::Texture(const GlApi& gl, const PixelImage& image)
    : gl_(gl), width_(image.width), height_(image.height), opaque_(image.isOpaque()) {
    create(image.channels == 4 ? GL_RGBA : GL_RGB, image.pixels.data());
}

Texture::Texture(const GlApi& gl, int width, int height, bool opaque)
    : gl_(gl), width_(width), height_(height), opaque_(opaque) {
    create(GL_RGBA, nullptr);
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
    gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width_, height_, 0, format,
                   GL_UNSIGNED_BYTE, pixels);
}

void Texture::update(int x, int y, int width, int height, const std::uint8_t* rgba) {
    gl_.BindTexture(GL_TEXTURE_2D, id_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

} // namespace engine::gles2
