/*
 * Turns a sheet's RGBA rows into packed pixels for chosen rectangles, written straight into the
 * PackedPicture it refers to. start() must come first, as it settles the parts and the strips. An
 * opaque sheet is packed during the first read; one with alpha is surveyed then and packed by a
 * second read through row(). finish() checks the count of packed rows against the height.
 */
#include "platform/backends/gles2/sheet_part_packer.hpp"

#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/texel_packing.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine::gles2 {

SheetPartPacker::SheetPartPacker(PackedPicture& packed, std::vector<SheetPart> parts)
    : packed_(packed), wanted_(std::move(parts)) {}

void SheetPartPacker::start(int width, int height, bool opaque) {
    packed_.width = width;
    packed_.height = height;
    packed_.opaque = opaque;
    std::vector<SheetPart> inside;
    for (const SheetPart& part : wanted_) {
        // On a sheet 100 wide, a part at x 90 of width 20 keeps width 10. Clamping the right edge
        // to no less than x keeps the width from going negative, and a part wholly outside ends at
        // zero size, which normalizedParts drops.
        int x = std::clamp(part.x, 0, width), y = std::clamp(part.y, 0, height);
        inside.push_back({x, y, std::clamp(part.right(), x, width) - x,
                          std::clamp(part.bottom(), y, height) - y});
    }
    packed_.parts = normalizedParts(std::move(inside));
    parts_ = PictureTexture::partsLayout(width, height, packed_.parts);
    packed_.strips.assign(parts_.size(), {});
    // This is the layout of a whole upload, used only to gather alpha flags strip by strip; no
    // pixels are kept for it.
    wholeStrips_ = PictureTexture::layout(width, height, TexelFormat::Rgba8);
    wholeTexels_.assign(wholeStrips_.size(), {});
}

void SheetPartPacker::firstRead(int y, const std::uint8_t* rgba) {
    if (packed_.opaque) {
        row(y, rgba);
    } else {
        survey(y, rgba);
    }
}

bool SheetPartPacker::needsPacking() const {
    return !packed_.opaque;
}

void SheetPartPacker::survey(int y, const std::uint8_t* rgba) {
    bool clear = false, soft = false;
    for (int x = 0; x < packed_.width; ++x) {
        std::uint8_t alpha = rgba[static_cast<std::size_t>(x) * 4 + 3];
        clear = clear || alpha == 0;
        soft = soft || (alpha != 0 && alpha != 255);
    }
    for (std::size_t i = 0; i < wholeStrips_.size(); ++i) {
        const PictureTexture::Strip& strip = wholeStrips_[i];
        if (y >= strip.textureFirstRow && y < strip.textureFirstRow + strip.textureRows) {
            wholeTexels_[i].clear = wholeTexels_[i].clear || clear;
            wholeTexels_[i].soft = wholeTexels_[i].soft || soft;
        }
    }
}

void SheetPartPacker::row(int y, const std::uint8_t* rgba) {
    // Only packed rows count; surveyed ones do not, so a sheet with alpha reaches its height in
    // the second read alone.
    ++rowsSeen_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const PictureTexture::Strip& part = parts_[i];
        if (y < part.textureFirstRow || y >= part.textureFirstRow + part.textureRows) {
            continue;
        }
        PackedPicture::Strip& into = packed_.strips[i];
        const std::size_t texels = static_cast<std::size_t>(part.textureColumns);
        // The buffer is made at the first row that reaches the part. For a sheet with alpha the
        // survey must be complete by then, since the format is chosen once, here.
        if (into.pixels.empty()) {
            into.format = formatOf(part);
            into.pixels.resize(texels * part.textureRows * bytesPerTexel(into.format));
        }
        // The target is a byte offset: in a part 10 texels wide starting at row 40, row 42 in a
        // 2-byte format begins at byte 40.
        packRowInto(rgba + static_cast<std::size_t>(part.textureFirstColumn) * 4,
                    part.textureColumns, y, into.format,
                    into.pixels.data() + texels * bytesPerTexel(into.format) *
                                             static_cast<std::size_t>(y - part.textureFirstRow),
                    part.textureFirstColumn);
    }
}

TexelFormat SheetPartPacker::formatOf(const PictureTexture::Strip& part) const {

    if (packed_.opaque) {
        return TexelFormat::Rgb565;
    }
    // The strips its rows were drawn from; should they differ, the widest keeps every texel.
    std::optional<TexelFormat> format;
    for (std::size_t i = 0; i < wholeStrips_.size(); ++i) {
        const PictureTexture::Strip& strip = wholeStrips_[i];
        if (strip.firstRow >= part.firstRow + part.rows ||
            strip.firstRow + strip.rows <= part.firstRow) {
            continue;
        }
        // Soft outranks clear because the single alpha bit of Rgba5551 cannot hold partial
        // transparency.
        TexelFormat own = wholeTexels_[i].soft    ? TexelFormat::Rgba8
                          : wholeTexels_[i].clear ? TexelFormat::Rgba5551
                                                  : TexelFormat::Rgb565;
        // Once two strips disagree the result stays Rgba8: Rgb565 then Rgba5551 gives Rgba8, and a
        // further Rgb565 differs from that and gives Rgba8 again.
        format = !format || *format == own ? own : TexelFormat::Rgba8;
    }
    return format.value_or(TexelFormat::Rgba8);
}

bool SheetPartPacker::finish() {
    if (rowsSeen_ != packed_.height) {
        return false;
    }
    return true;
}

} // namespace engine::gles2
