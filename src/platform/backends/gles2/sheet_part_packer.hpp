#pragma once

#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/sheet_parts.hpp"

#include <cstdint>
#include <vector>

namespace engine::gles2 {

struct PackedPicture;

// Packs the parts of a sheet from its RGBA rows as they arrive, each into the format the strip
// of a whole upload would have given its texels (the format is chosen per strip of the whole
// sheet), so that a sprite drawn from its part looks as it did from the whole sheet. Only the
// rows of the parts not packed yet are held.
class SheetPartPacker {
public:
    SheetPartPacker(PackedPicture& packed, std::vector<SheetPart> parts);

    // The picture's size: parts beyond it are cut to it.
    void start(int width, int height, bool opaque);
    void row(int y, const std::uint8_t* rgba);
    // False when rows were missing (each part is packed once its last rows are in).
    bool finish();

private:
    struct StripTexels {
        bool clear = false; // some texel fully transparent
        bool soft = false;  // some texel partly transparent
    };
    TexelFormat formatOf(const PictureTexture::Strip& part) const;
    void pack(std::size_t part);

    PackedPicture& packed_;
    std::vector<SheetPart> wanted_;
    std::vector<PictureTexture::Strip> parts_;
    std::vector<std::vector<std::uint8_t>> rows_; // each part's texture texels, RGBA
    std::vector<PictureTexture::Strip> wholeStrips_;
    std::vector<StripTexels> wholeTexels_;
    std::vector<int> packableFrom_; // per part, the row after which it is packed
    int rowsSeen_ = 0;
};

} // namespace engine::gles2
