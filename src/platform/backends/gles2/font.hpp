#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gles2 {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The coverage of one glyph at one size: one byte of alpha per pixel, rows top first, and where
// it sits relative to the pen on the baseline (y down, as font files measure).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<std::uint8_t> alpha;
};

// A TrueType font file, rasterised on the CPU.
class Font {
public:
    // Throws FontError naming the file when it cannot be read or is no font.
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Vertical metrics in pixels for a font size in pixels (the line height from ascender to
    // descender, as interfaces size text).
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const; // negative: below the baseline
    float lineHeight(float pixelSize) const;
    float advance(char32_t codepoint, float pixelSize) const;
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    GlyphBitmap rasterize(char32_t codepoint, float pixelSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The default interface font of this platform, or an empty path when none is installed.
std::string defaultFontPath();

// Splits UTF-8 into code points; a malformed byte becomes U+FFFD, never a read past the end.
std::u32string decodeUtf8(const std::string& text);

} // namespace engine::gles2
