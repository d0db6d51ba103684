/*
 * Reads a TrueType file into memory and answers metric and bitmap requests through stb_truetype.
 * Measures are held in the font's own units and scaled to the requested pixel size on each call,
 * so one Font serves every size and nothing is cached per size. Two free functions stand beside
 * it: one finds an installed font, the other turns UTF-8 into the code points that the glyph
 * methods take.
 */
#include "platform/backends/gles2/font.hpp"

#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine::gles2 {

struct Font::Impl {
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must live as long
    // as info and must not be resized once it is initialised.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    // The factor is pixelSize / (ascent - descent). With ascent 1900, descent -500 and size 24 it
    // is 0.01, which makes the ascent 19 pixels.
    float scale(float pixelSize) const { return stbtt_ScaleForPixelHeight(&info, pixelSize); }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw FontError(path + ": cannot open the font");
    }
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file gets offset -1 without calling the library, so it ends in the same error as a
    // file that is no font. Index 0 also picks the first font of a collection.
    int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        throw FontError(path + ": not a TrueType font");
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Font::~Font() = default;

float Font::ascent(float pixelSize) const {
    return static_cast<float>(impl_->ascent) * impl_->scale(pixelSize);
}

float Font::descent(float pixelSize) const {
    return static_cast<float>(impl_->descent) * impl_->scale(pixelSize);
}

float Font::lineHeight(float pixelSize) const {
    // The descent is negative, so subtracting it adds the depth below the baseline.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) *
           impl_->scale(pixelSize);
}

float Font::advance(char32_t codepoint, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * impl_->scale(pixelSize);
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    // An adjustment to add to the left glyph's advance; a negative value pulls the pair together.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           impl_->scale(pixelSize);
}

GlyphBitmap Font::rasterize(char32_t codepoint, float pixelSize) const {
    GlyphBitmap glyph;
    float scale = impl_->scale(pixelSize);
    unsigned char* bitmap =
        stbtt_GetCodepointBitmap(&impl_->info, scale, scale, static_cast<int>(codepoint),
                                 &glyph.width, &glyph.height, &glyph.offsetX, &glyph.offsetY);
    if (bitmap) {
        // The library allocated the bitmap, so its bytes are copied before it is freed.
        glyph.alpha.assign(bitmap, bitmap + static_cast<std::size_t>(glyph.width) * glyph.height);
        stbtt_FreeBitmap(bitmap, nullptr);
    } else {
        // A glyph without an outline, such as a space, has no bitmap. Zero sizes keep width ×
        // height equal to the length of the empty alpha.
        glyph.width = glyph.height = 0;
    }
    return glyph;
}

std::string defaultFontPath() {
    for (const char* path :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf"}) {
        if (std::ifstream(path).good()) {
            return path;
        }
    }
    return {};
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one code point, so the byte count is an upper
    // bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80           ? 1
                     : (byte >> 5) == 0x6  ? 2
                     : (byte >> 4) == 0xE  ? 3
                     : (byte >> 3) == 0x1E ? 4
                                           : 0;
        // Length 0 means a stray continuation byte or an impossible lead byte. The size check
        // keeps the loop below from reading past a sequence cut short.
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For E2 82 AC it leaves 2, and the
        // two continuation bytes extend that to 0x82 and then 0x20AC.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, C0 80 decodes to 0, below the 0x80 that a two-byte form must reach, and is
        // refused.
        if (!valid || code < kSmallest[length] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Skips just the lead byte, so a good character after it survives: C3 41 gives U+FFFD
            // and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

} // namespace engine::gles2
