#pragma once

#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/sheet_parts.hpp"

#include <cstdint>
#include <vector>

namespace engine::gles2 {

struct PackedPicture;

// Packs the parts of a sheet from its RGBA rows, each into the format the strip of a whole
// upload would have given its texels (the format is chosen per strip of the whole sheet), so
// that a sprite drawn from its part looks as it did from the whole sheet. A sheet with alpha is
// read twice: once to learn each strip's alpha, then to pack every row straight into its
// parts, so no RGBA copy of a close-up's panels is held while the rest of the sheet decodes.
class SheetPartPacker {
public:
    SheetPartPacker(PackedPicture& packed, std::vector<SheetPart> parts);

    // The picture's size: parts beyond it are cut to it.
    void start(int width, int height, bool opaque);
    // Every row once, top first: an opaque sheet is packed as it goes, one with alpha is only
    // looked at (see needsPacking).
    void firstRead(int y, const std::uint8_t* rgba);
    // After the first read of a sheet with alpha: every row again, to pack.
    bool needsPacking() const;
    void row(int y, const std::uint8_t* rgba);
    // False when rows were missing.
    bool finish();

private:
    struct StripTexels {
        bool clear = false; // some texel fully transparent
        bool soft = false;  // some texel partly transparent
    };
    void survey(int y, const std::uint8_t* rgba);
    TexelFormat formatOf(const PictureTexture::Strip& part) const;

    PackedPicture& packed_;
    std::vector<SheetPart> wanted_;
    std::vector<PictureTexture::Strip> parts_;
    std::vector<PictureTexture::Strip> wholeStrips_;
    std::vector<StripTexels> wholeTexels_;
    int rowsSeen_ = 0;
};

} // namespace engine::gles2
