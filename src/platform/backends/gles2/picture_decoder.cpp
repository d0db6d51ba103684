#include "platform/backends/gles2/picture_decoder.hpp"

#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/backends/gles2/texel_packing.hpp"

namespace engine::gles2 {

PackedPicture decodePacked(const std::string& path) {
    PackedPicture packed;
    decodeImageFileWith(path, [&](const RgbaView& image) {
        packed.width = image.width;
        packed.height = image.height;
        packed.opaque = image.opaque;
        for (const PictureTexture::Strip& strip :
             PictureTexture::layout(image.width, image.height, TexelFormat::Rgba8)) {
            const std::uint8_t* rows =
                image.pixels + static_cast<std::size_t>(strip.textureFirstRow) * image.width * 4;
            std::size_t texels = static_cast<std::size_t>(image.width) * strip.textureRows;
            TexelFormat format =
                packed.opaque ? TexelFormat::Rgb565 : narrowestFormat(rows, texels);
            packed.strips.push_back({format, packRows(rows, image.width, strip.textureFirstRow,
                                                      strip.textureRows, format)});
        }
    });
    return packed;
}

} // namespace engine::gles2
