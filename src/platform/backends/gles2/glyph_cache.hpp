#pragma once

#include "platform/backends/gles2/draw_list.hpp"
#include "platform/backends/gles2/font.hpp"

#include <map>
#include <utility>

namespace engine::gles2 {

// A glyph placed in the atlas, measured in pixels of its size.
struct CachedGlyph {
    UvRect uv;
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0; // from the pen on the baseline, y down
};

// Rasterised glyphs packed in rows into one atlas, so that text draws from a single texture
// (white, coverage in alpha). Only the coverage is kept here (a quarter of the RGBA); the GPU
// side uploads the rows that changed, as RGBA. When the atlas is
// full, glyphs that do not fit are skipped for the frame and the atlas starts over at the next.
class GlyphCache {
public:
    GlyphCache(const Font& font, int atlasSize = 1024);

    // The glyph at a whole pixel size, rasterised on first use; nullptr when it does not fit.
    const CachedGlyph* glyph(char32_t codepoint, int pixelSize);
    // Starts a frame: clears the atlas if it filled up during the last one.
    void beginFrame();

    int atlasSize() const { return size_; }
    // Rows [top, bottom) of the atlas as RGBA, white with the coverage in alpha.
    std::vector<std::uint8_t> rgbaRows(int top, int bottom) const;
    // Rows [dirtyTop, dirtyBottom) changed since markClean; empty when top >= bottom.
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void markClean();

private:
    const Font& font_;
    int size_;
    std::vector<std::uint8_t> coverage_;
    std::map<std::pair<char32_t, int>, CachedGlyph> glyphs_;
    int penX_ = 0, rowTop_ = 0, rowHeight_ = 0;
    bool full_ = false;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
};

// One glyph of a laid-out text: where it goes on the screen and where it is in the atlas.
struct GlyphQuad {
    ScreenRect rect;
    UvRect uv;
};

// Lays a text out in a rectangle: words wrap to its width (a word wider than the line stays
// whole on its own line), '\n' breaks lines, and the block sits in the rectangle as the
// alignment says. Lines that fall below the rectangle are still laid out, as interface texts do.
std::vector<GlyphQuad> layoutText(const Font& font, GlyphCache& cache, const std::string& text,
                                  float pixelSize, const ScreenRect& rect, TextAlignment alignment);

} // namespace engine::gles2
