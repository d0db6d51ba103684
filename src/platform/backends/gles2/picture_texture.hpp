#pragma once

#include "platform/backends/gles2/sheet_parts.hpp"
#include "platform/backends/gles2/spare_textures.hpp"
#include "platform/backends/gles2/texture.hpp"

#include <memory>
#include <vector>

namespace engine::gles2 {

// A picture on the GPU as horizontal strips stacked top to bottom, each a texture of its own, so
// that no frame creates or fills a whole 4K texture (creating one alone costs a software GL tens
// of milliseconds). A small picture is a single strip. Each strip's texture also holds the row
// above and the row below its own, so linear filtering across a strip's edge reads the same
// texels as one whole texture would: no seam. A sprite sheet of which only some sprites can be
// shown is up as those sprites' rectangles alone, each a texture with a texel of the sheet
// around it for the same reason.
class PictureTexture {
public:
    struct Strip {
        std::unique_ptr<Texture> texture; // absent until its first rows arrive
        int firstRow = 0;                 // the picture rows the strip draws
        int rows = 0;
        int textureFirstRow = 0; // the picture rows its texture holds (one more at each inner edge)
        int textureRows = 0;
        // The columns, the same way: a strip is as wide as the picture, a sheet's part is not.
        int firstColumn = 0;
        int columns = 0;
        int textureFirstColumn = 0;
        int textureColumns = 0;
        float v0 = 0, v1 = 1; // the rows it draws in picture coordinates, v = 0 at the top row
        float u0 = 0, u1 = 1;
        // The texture's v at a picture's v: (v - vOrigin) * vScale; u likewise.
        float vOrigin = 0, vScale = 1;
        float uOrigin = 0, uScale = 1;
        float textureV(float v) const { return (v - vOrigin) * vScale; }
        float textureU(float u) const { return (u - uOrigin) * uScale; }
        TexelFormat format = TexelFormat::Rgba8;
    };

    // Pictures at or above this many bytes go in strips; a sphere's rings line up with them.
    static constexpr std::size_t kStripFrom = 4u << 20;
    static constexpr int kStrips = 8;

    // Strips as the picture's size in this format asks for; none is created yet.
    PictureTexture(int width, int height, bool opaque, TexelFormat format);
    // Only these parts of a sheet (normalized, inside the picture), each a strip of its own.
    PictureTexture(int width, int height, bool opaque, const std::vector<SheetPart>& parts);
    // The strips of a picture of this size in this format, without textures.
    static std::vector<Strip> layout(int width, int height, TexelFormat format);
    // The strips of those parts of a sheet, without textures, all in RGBA.
    static std::vector<Strip> partsLayout(int width, int height,
                                          const std::vector<SheetPart>& parts);

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }
    // The format rows given to update() are in; a strip set whole may have its own.
    TexelFormat format() const { return format_; }
    const std::vector<Strip>& strips() const { return strips_; }
    // The parts it is up in; empty for the whole picture.
    const std::vector<SheetPart>& parts() const { return parts_; }
    // Whether it holds this rectangle of the picture (pixels).
    bool shows(const SheetPart& part) const;
    // Bytes on the device once every strip exists.
    std::size_t byteSize() const;
    // Bytes of the strips created so far.
    std::size_t bytesCreated() const;

    // Puts rows of pixels (the picture's format, tightly packed, top first) in place, creating
    // the strips they fall in.
    void update(const GlApi& gl, int firstRow, int rows, const std::uint8_t* pixels);
    // Creates one strip whole from its texture's rows in a format of its own.
    void setStrip(const GlApi& gl, std::size_t strip, TexelFormat format,
                  const std::uint8_t* pixels);

    // Strips are created from these spares where one fits (set before the first rows come).
    void reuse(SpareTextures* spares) { spares_ = spares; }
    // A whole picture up in several strips (a panorama), not a sheet's parts.
    bool inStrips() const { return parts_.empty() && strips_.size() > 1; }
    // Whether a strip not created yet has a texture of this size.
    bool awaits(int textureWidth, int textureHeight) const;
    // A picture up in strips (a panorama) gives its strips' textures to be uploaded into again.
    void giveStripsTo(SpareTextures& spares);

private:
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    TexelFormat format_ = TexelFormat::Rgba8;
    std::vector<Strip> strips_;
    std::vector<SheetPart> parts_;
    SpareTextures* spares_ = nullptr;
};

} // namespace engine::gles2
