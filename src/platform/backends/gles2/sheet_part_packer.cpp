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
        int x = std::clamp(part.x, 0, width), y = std::clamp(part.y, 0, height);
        inside.push_back({x, y, std::clamp(part.right(), x, width) - x,
                          std::clamp(part.bottom(), y, height) - y});
    }
    packed_.parts = normalizedParts(std::move(inside));
    parts_ = PictureTexture::partsLayout(width, height, packed_.parts);
    rows_.resize(parts_.size());
    packed_.strips.assign(parts_.size(), {});
    wholeStrips_ = PictureTexture::layout(width, height, TexelFormat::Rgba8);
    wholeTexels_.assign(wholeStrips_.size(), {});
    // The last row a part's texels and format depend on: its own last row and the last row of
    // each strip of the whole sheet its rows are drawn from.
    packableFrom_.clear();
    for (const PictureTexture::Strip& part : parts_) {
        int last = part.textureFirstRow + part.textureRows - 1;
        for (const PictureTexture::Strip& strip : wholeStrips_) {
            if (strip.firstRow < part.firstRow + part.rows &&
                strip.firstRow + strip.rows > part.firstRow) {
                last = std::max(last, strip.textureFirstRow + strip.textureRows - 1);
            }
        }
        packableFrom_.push_back(last);
    }
}

void SheetPartPacker::row(int y, const std::uint8_t* rgba) {
    ++rowsSeen_;
    if (!packed_.opaque) {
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
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const PictureTexture::Strip& part = parts_[i];
        if (y >= part.textureFirstRow && y < part.textureFirstRow + part.textureRows) {
            const std::size_t rowBytes = static_cast<std::size_t>(part.textureColumns) * 4;
            rows_[i].resize(rowBytes * part.textureRows);
            std::memcpy(rows_[i].data() + rowBytes * (y - part.textureFirstRow),
                        rgba + static_cast<std::size_t>(part.textureFirstColumn) * 4, rowBytes);
        }
        // Packed as soon as its rows and its strips' formats are known: the RGBA rows of a
        // close-up's four panels are not all held at once.
        if (y == packableFrom_[i]) {
            pack(i);
        }
    }
}

void SheetPartPacker::pack(std::size_t i) {
    const PictureTexture::Strip& part = parts_[i];
    TexelFormat format = formatOf(part);
    packed_.strips[i] = {format,
                         packRows(rows_[i].data(), part.textureColumns, part.textureFirstRow,
                                  part.textureRows, format, part.textureFirstColumn)};
    rows_[i] = {};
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
        TexelFormat own = wholeTexels_[i].soft    ? TexelFormat::Rgba8
                          : wholeTexels_[i].clear ? TexelFormat::Rgba5551
                                                  : TexelFormat::Rgb565;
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
