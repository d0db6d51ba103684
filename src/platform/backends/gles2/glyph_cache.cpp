/*
 * Packs rasterised glyphs into a single coverage atlas and lays text out as quads that point into
 * it. layoutText decodes and wraps the text, places each line by the alignment, then asks the
 * cache for each glyph, which rasterises it on first use and widens the range of dirty rows. The
 * changed rows can then be fetched with rgbaRows and acknowledged with markClean. Call beginFrame
 * before a frame's layouts and not between them, since clearing the atlas makes quads already laid
 * out point at erased cells.
 */
#include "platform/backends/gles2/glyph_cache.hpp"

#include <algorithm>
#include <cmath>

namespace engine::gles2 {

namespace {
constexpr int kPadding = 1; // keeps linear filtering from bleeding neighbours in
}

GlyphCache::GlyphCache(const Font& font, int atlasSize)
    : font_(font), size_(atlasSize), coverage_(static_cast<std::size_t>(atlasSize) * atlasSize, 0) {
    // The whole atlas starts dirty, so the first upload covers every row and not just those with
    // glyphs.
    dirtyTop_ = 0;
    dirtyBottom_ = size_;
}

void GlyphCache::beginFrame() {
    if (!full_) {
        return;
    }
    // Frees the CachedGlyph entries, so pointers returned by glyph() must not be kept past this
    // call.
    glyphs_.clear();
    std::fill(coverage_.begin(), coverage_.end(), std::uint8_t{0});
    penX_ = rowTop_ = rowHeight_ = 0;
    full_ = false;
    dirtyTop_ = 0;
    dirtyBottom_ = size_;
}

std::vector<std::uint8_t> GlyphCache::rgbaRows(int top, int bottom) const {
    std::size_t from = static_cast<std::size_t>(top) * size_;
    std::size_t to = static_cast<std::size_t>(bottom) * size_;
    std::vector<std::uint8_t> rgba((to - from) * 4, 255);
    for (std::size_t i = from; i < to; ++i) {
        // Indices are shifted by the first row, so the result starts at row top. Only alpha is
        // written; the fill value 255 already made the colour white.
        rgba[(i - from) * 4 + 3] = coverage_[i];
    }
    return rgba;
}

void GlyphCache::markClean() {
    dirtyTop_ = dirtyBottom_ = 0;
}

const CachedGlyph* GlyphCache::glyph(char32_t codepoint, int pixelSize) {
    auto key = std::make_pair(codepoint, pixelSize);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        return &found->second;
    }
    GlyphBitmap bitmap = font_.rasterize(codepoint, static_cast<float>(pixelSize));
    int w = bitmap.width + kPadding, h = bitmap.height + kPadding;
    // A glyph larger than the atlas does not set full_, because starting the atlas over would not
    // make it fit.
    if (w > size_ || h > size_) {
        return nullptr;
    }
    // Starts a new row below the tallest glyph of this one. In a 1024 atlas with the pen at 1020,
    // a glyph 10 wide needs 11 with padding, and 1031 is past the edge.
    if (penX_ + w > size_) {
        penX_ = 0;
        rowTop_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (rowTop_ + h > size_) {
        full_ = true;
        return nullptr;
    }
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            std::size_t at = static_cast<std::size_t>(rowTop_ + y) * size_ + penX_ + x;
            coverage_[at] = bitmap.alpha[static_cast<std::size_t>(y) * bitmap.width + x];
        }
    }
    float s = static_cast<float>(size_);
    CachedGlyph glyph{
        {penX_ / s, rowTop_ / s, (penX_ + bitmap.width) / s, (rowTop_ + bitmap.height) / s},
        bitmap.width,
        bitmap.height,
        bitmap.offsetX,
        bitmap.offsetY};
    // An empty range is replaced, not merged: after markClean leaves 0 to 0, merging a glyph on
    // rows 40 to 53 would mark rows 0 to 53.
    if (dirtyTop_ >= dirtyBottom_) {
        dirtyTop_ = rowTop_;
        dirtyBottom_ = rowTop_ + h;
    } else {
        dirtyTop_ = std::min(dirtyTop_, rowTop_);
        dirtyBottom_ = std::max(dirtyBottom_, rowTop_ + h);
    }
    penX_ += w;
    rowHeight_ = std::max(rowHeight_, h);
    return &glyphs_.emplace(key, glyph).first->second;
}

namespace {

struct Line {
    std::u32string text;
    float width = 0;
};

// Adds advances and kerning exactly as layoutText moves its pen, so that centred and right-aligned
// lines end where they were measured to.
float widthOf(const Font& font, const std::u32string& text, float size) {
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += font.advance(text[i], size);
        if (i + 1 < text.size()) {
            width += font.kerning(text[i], text[i + 1], size);
        }
    }
    return width;
}

std::vector<Line> wrapLines(const Font& font, const std::u32string& text, float size,
                            float maxWidth) {
    std::vector<Line> lines;
    std::u32string paragraph;
    auto flushParagraph = [&] {
        std::u32string current;
        std::size_t start = 0;
        // The comparison includes the end, so an empty paragraph still passes once and yields a
        // blank line. Repeated spaces give empty words and are kept inside a line, while those at
        // its start are dropped.
        while (start <= paragraph.size()) {
            std::size_t end = paragraph.find(U' ', start);
            if (end == std::u32string::npos) {
                end = paragraph.size();
            }
            std::u32string word = paragraph.substr(start, end - start);
            std::u32string candidate = current.empty() ? word : current + U' ' + word;
            if (!current.empty() && widthOf(font, candidate, size) > maxWidth) {
                lines.push_back({current, widthOf(font, current, size)});
                current = word;
            } else {
                current = candidate;
            }
            start = end + 1;
        }
        lines.push_back({current, widthOf(font, current, size)});
        paragraph.clear();
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushParagraph();
        } else if (c != U'\r') {
            paragraph.push_back(c == U'\t' ? U' ' : c);
        }
    }
    // The last paragraph has no newline to trigger it; empty text therefore gives one empty line.
    flushParagraph();
    return lines;
}

} // namespace

std::vector<GlyphQuad> layoutText(const Font& font, GlyphCache& cache, const std::string& text,
                                  float pixelSize, const ScreenRect& rect,
                                  TextAlignment alignment) {
    std::vector<GlyphQuad> quads;
    int size = static_cast<int>(std::lround(pixelSize));
    if (size <= 0) {
        return quads;
    }
    auto fsize = static_cast<float>(size);
    std::vector<Line> lines = wrapLines(font, decodeUtf8(text), fsize, rect.size.x);
    float lineHeight = font.lineHeight(fsize);
    float blockHeight = lineHeight * static_cast<float>(lines.size());

    // The alignment value counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1,
    // right and middle.
    int column = static_cast<int>(alignment) % 3; // left, centre, right
    int row = static_cast<int>(alignment) / 3;    // upper, middle, lower
    float top = rect.max().y;                     // y up: the block's top edge
    if (row == 1) {
        // Centres the block: a rectangle from y 100 with height 50 and a block of 30 gives a top
        // of 140, leaving 10 above and below.
        top = rect.min.y + (rect.size.y + blockHeight) * 0.5f;
    } else if (row == 2) {
        top = rect.min.y + blockHeight;
    }
    float baseline = top - font.ascent(fsize);
    for (const Line& line : lines) {
        float pen = rect.min.x;
        if (column == 1) {
            pen += (rect.size.x - line.width) * 0.5f;
        } else if (column == 2) {
            pen += rect.size.x - line.width;
        }
        // Whole pixels keep the glyphs sharp.
        pen = std::round(pen);
        // Only the copy is rounded; baseline keeps its fraction, so rounding errors do not add up
        // over the lines.
        float base = std::round(baseline);
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            char32_t c = line.text[i];
            // A glyph that is null or has no width, such as a blank, draws nothing, but the pen
            // still advances.
            if (const CachedGlyph* glyph = cache.glyph(c, size); glyph && glyph->width > 0) {
                ScreenRect where{
                    {pen + static_cast<float>(glyph->offsetX),
                     base - static_cast<float>(glyph->offsetY + glyph->height)},
                    {static_cast<float>(glyph->width), static_cast<float>(glyph->height)}};
                quads.push_back({where, glyph->uv});
            }
            pen += font.advance(c, fsize);
            if (i + 1 < line.text.size()) {
                pen += font.kerning(c, line.text[i + 1], fsize);
            }
        }
        baseline -= lineHeight;
    }
    return quads;
}

} // namespace engine::gles2
