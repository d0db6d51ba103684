#include "platform/backends/gles2/picture_decoder.hpp"

#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/backends/gles2/texel_packing.hpp"

namespace engine::gles2 {

PackedPicture decodePacked(const std::string& path) {
    PackedPicture packed;
    {
        PixelImage image = decodeImageFile(path);
        if (image.channels != 4) {
            throw ImageError(path + ": decoded with " + std::to_string(image.channels) +
                             " channels where four were expected");
        }
        packed.width = image.width;
        packed.height = image.height;
        packed.opaque = image.isOpaque();
        for (const PictureTexture::Strip& strip :
             PictureTexture::layout(image.width, image.height, TexelFormat::Rgba8)) {
            const std::uint8_t* rows = image.pixel(0, strip.textureFirstRow);
            std::size_t texels = static_cast<std::size_t>(image.width) * strip.textureRows;
            TexelFormat format =
                packed.opaque ? TexelFormat::Rgb565 : narrowestFormat(rows, texels);
            packed.strips.push_back({format, packRows(rows, image.width, strip.textureFirstRow,
                                                      strip.textureRows, format)});
        }
    } // the RGBA pixels go before the packed ones wait for the GPU
    return packed;
}

} // namespace engine::gles2
