// Pictures packed to 16 bits where that keeps how they look: the format each part gets, and a
// dither that neither bands a dark gradient nor shifts its mean.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/picture_decoder.hpp"
#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/texel_packing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::gles2::PackedPicture;
using engine::gles2::PictureTexture;
using engine::gles2::TexelFormat;

std::vector<std::uint8_t> rgbaRow(int width, std::uint8_t grey, std::uint8_t alpha) {
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x) {
        row.insert(row.end(), {grey, grey, grey, alpha});
    }
    return row;
}

TEST(TexelPacking, EachPartTakesTheNarrowestFormatThatKeepsItsAlpha) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> alphas;
        TexelFormat expected;
    };
    const Case cases[] = {
        {"opaque", {255, 255, 255}, TexelFormat::Rgb565},
        {"cut out", {255, 0, 255}, TexelFormat::Rgba5551},
        {"all clear", {0, 0}, TexelFormat::Rgba5551},
        {"a soft edge", {255, 0, 128}, TexelFormat::Rgba8},
        {"nearly opaque", {255, 254}, TexelFormat::Rgba8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> texels;
        for (std::uint8_t alpha : c.alphas) {
            texels.insert(texels.end(), {90, 40, 20, alpha});
        }
        EXPECT_EQ(engine::gles2::narrowestFormat(texels.data(), c.alphas.size()), c.expected);
    }
}

TEST(TexelPacking, TheDitherKeepsADarkGreyItsMeanAndTheCutOutItsAlpha) {
    // Near-black greys between two steps of five bits: the mean over a 4x4 block stays put.
    const int width = 64;
    for (std::uint8_t grey : {3, 13, 21, 250}) {
        SCOPED_TRACE(int(grey));
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < 4; ++y) {
            std::vector<std::uint8_t> row = rgbaRow(width, grey, y % 2 ? 255 : 0);
            rows.insert(rows.end(), row.begin(), row.end());
        }
        for (TexelFormat format : {TexelFormat::Rgb565, TexelFormat::Rgba5551}) {
            std::vector<std::uint8_t> packed =
                engine::gles2::packRows(rows.data(), width, 0, 4, format);
            ASSERT_EQ(packed.size(), static_cast<std::size_t>(width) * 4 * 2);
            const auto* texels = reinterpret_cast<const std::uint16_t*>(packed.data());
            double red = 0;
            for (int i = 0; i < width * 4; ++i) {
                red += ((texels[i] >> 11) & 31) * 255.0 / 31.0;
                if (format == TexelFormat::Rgba5551) {
                    EXPECT_EQ(texels[i] & 1, (i / width) % 2) << "texel " << i;
                }
            }
            EXPECT_NEAR(red / (width * 4), grey, 0.6);
        }
    }
}

TEST(TexelPacking, ASheetKeepsEightBitAlphaOnlyInTheStripsWithSoftEdges) {
    // 1024x1024 RGBA is large enough for strips: a cut-out top, a glow with soft alpha in the
    // middle strip only.
    const int size = 1024;
    engine::gles2::PixelImage sheet{size, size, 4, {}};
    for (int y = 0; y < size; ++y) {
        std::uint8_t alpha = y < size / 2 ? (y % 3 ? 255 : 0) : 255;
        if (y >= 520 && y < 600) {
            alpha = 100;
        }
        std::vector<std::uint8_t> row = rgbaRow(size, 60, alpha);
        sheet.pixels.insert(sheet.pixels.end(), row.begin(), row.end());
    }
    std::string path = ::testing::TempDir() + "desktop_packed_sheet.png";
    engine::gles2::writePng(path, sheet);
    PackedPicture packed = engine::gles2::decodePacked(path);
    auto layout = engine::gles2::PictureTexture::layout(size, size, TexelFormat::Rgba8);
    ASSERT_EQ(packed.strips.size(), layout.size());
    ASSERT_EQ(layout.size(), 8u);
    for (std::size_t k = 0; k < layout.size(); ++k) {
        SCOPED_TRACE("strip " + std::to_string(k));
        int first = layout[k].textureFirstRow, end = first + layout[k].textureRows;
        TexelFormat expected = end > 520 && first < 600 ? TexelFormat::Rgba8
                               : first < size / 2       ? TexelFormat::Rgba5551
                                                        : TexelFormat::Rgb565;
        EXPECT_EQ(packed.strips[k].format, expected);
        EXPECT_EQ(packed.strips[k].pixels.size(), static_cast<std::size_t>(size) *
                                                      layout[k].textureRows *
                                                      engine::gles2::bytesPerTexel(expected));
    }
    EXPECT_FALSE(packed.opaque);
    std::remove(path.c_str());
}

// A sheet asked for in parts: each part holds its rectangle and a texel around it, in the format
// and with the dither its strip of the whole sheet has, so a sprite drawn from it reads the very
// texels it read from the whole sheet.
TEST(TexelPacking, ASheetsPartsHoldTheTexelsOfTheWholeSheetsStrips) {
    const int size = 1024;
    engine::gles2::PixelImage sheet{size, size, 4, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t alpha = y < size / 2 ? (x % 7 ? 255 : 0) : 255;
            if (y >= 520 && y < 600) {
                alpha = 100;
            }
            // A gradient between five-bit steps, so that a dither out of phase changes texels.
            sheet.pixels.insert(sheet.pixels.end(),
                                {static_cast<std::uint8_t>((x + y) % 251),
                                 static_cast<std::uint8_t>(x % 13 * 9), 77, alpha});
        }
    }
    std::string path = ::testing::TempDir() + "desktop_sheet_parts.png";
    engine::gles2::writePng(path, sheet);
    PackedPicture whole = engine::gles2::decodePacked(path);
    const std::vector<engine::gles2::SheetPart> asked = {
        {302, 17, 45, 30},   // cut out: the strip's 5:5:5:1
        {6, 700, 20, 10},    // opaque: 5:6:5, dithered from an odd column
        {990, 1000, 60, 40}, // beyond the corner: cut to the sheet, no texel around outside
        {600, 500, 30, 60},  // across strips of different formats: eight bits
        {610, 540, 40, 40},  // overlapping the one before: joined with it
    };
    PackedPicture parts = engine::gles2::decodePacked(path, asked);
    const std::vector<engine::gles2::SheetPart> expected = {
        {6, 700, 20, 10}, {302, 17, 45, 30}, {600, 500, 50, 80}, {990, 1000, 34, 24}};
    ASSERT_EQ(parts.parts, expected);
    auto layout = PictureTexture::partsLayout(size, size, parts.parts);
    auto strips = PictureTexture::layout(size, size, TexelFormat::Rgba8);
    ASSERT_EQ(parts.strips.size(), layout.size());
    const TexelFormat formats[] = {TexelFormat::Rgb565, TexelFormat::Rgba5551, TexelFormat::Rgba8,
                                   TexelFormat::Rgb565};
    for (std::size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        const PictureTexture::Strip& part = layout[i];
        EXPECT_EQ(part.textureFirstColumn, std::max(0, part.firstColumn - 1));
        EXPECT_EQ(part.textureFirstColumn + part.textureColumns,
                  std::min(size, part.firstColumn + part.columns + 1));
        ASSERT_EQ(parts.strips[i].format, formats[i]);
        const int texel = engine::gles2::bytesPerTexel(formats[i]);
        ASSERT_EQ(parts.strips[i].pixels.size(),
                  static_cast<std::size_t>(part.textureColumns) * part.textureRows * texel);
        // Where the part lies in one strip of the whole sheet, its texels are that strip's.
        for (std::size_t k = 0; k < strips.size(); ++k) {
            const PictureTexture::Strip& strip = strips[k];
            if (whole.strips[k].format != formats[i]) {
                continue;
            }
            for (int y = part.textureFirstRow; y < part.textureFirstRow + part.textureRows; ++y) {
                if (y < strip.textureFirstRow || y >= strip.textureFirstRow + strip.textureRows) {
                    continue;
                }
                const std::uint8_t* from =
                    whole.strips[k].pixels.data() +
                    (static_cast<std::size_t>(y - strip.textureFirstRow) * size +
                     part.textureFirstColumn) *
                        texel;
                const std::uint8_t* got = parts.strips[i].pixels.data() +
                                          static_cast<std::size_t>(y - part.textureFirstRow) *
                                              part.textureColumns * texel;
                ASSERT_TRUE(std::equal(got, got + part.textureColumns * texel, from))
                    << "row " << y;
            }
        }
    }
    std::remove(path.c_str());
}

} // namespace

#endif
