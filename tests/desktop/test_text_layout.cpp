// Text laid out by the font rasteriser and the glyph cache, without a GPU.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/font.hpp"
#include "platform/backends/gles2/glyph_cache.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine::gles2;
using engine::ScreenRect;
using engine::TextAlignment;

// Lays out text with a real font and measures the ink through the union of the glyph rectangles, y
// pointing up. The fixture loads the font and builds a glyph cache on it, layoutText turns a
// string into quads using both, and boundsOf reduces those to one box that the tests compare with
// the target rectangle. Two further tests need no installed font: one for UTF-8 decoding, one for
// refusing files that are not fonts.
struct Bounds {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
};

Bounds boundsOf(const std::vector<GlyphQuad>& quads) {
    // Starts inside out, left at 1e9 and right at -1e9, so the first quad sets every side. With no
    // quads it stays that way.
    Bounds b;
    for (const GlyphQuad& q : quads) {
        b.left = std::min(b.left, q.rect.min.x);
        b.bottom = std::min(b.bottom, q.rect.min.y);
        b.right = std::max(b.right, q.rect.max().x);
        b.top = std::max(b.top, q.rect.max().y);
    }
    return b;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the tests can use font and
        // cache without checking for null.
        if (defaultFontPath().empty()) {
            GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        }
        font = std::make_unique<Font>(defaultFontPath());
        cache = std::make_unique<GlyphCache>(*font, 256);
    }
    std::unique_ptr<Font> font;
    std::unique_ptr<GlyphCache> cache;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInItsRectangle) {
    // The second pair is a size, not a corner: the rectangle ends at (500, 300) and its centre is
    // (300, 200), as the middle case expects.
    const ScreenRect rect{{100, 100}, {400, 200}};
    // Gaps are checked loosely: glyph bearings make the ink a few pixels narrower than the box.
    for (TextAlignment alignment :
         {TextAlignment::UpperLeft, TextAlignment::MiddleCenter, TextAlignment::LowerRight}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        Bounds b = boundsOf(layoutText(*font, *cache, "Hallway", 32, rect, alignment));
        EXPECT_GE(b.left, rect.min.x - 1);
        EXPECT_LE(b.right, rect.max().x + 1);
        EXPECT_GE(b.bottom, rect.min.y - 1);
        EXPECT_LE(b.top, rect.max().y + 1);
        float centreX = (b.left + b.right) / 2, centreY = (b.bottom + b.top) / 2;
        // The four checks above would also pass for a layout without quads, whose box is inside
        // out; the gap and centre checks here would not.
        switch (alignment) {
        case TextAlignment::UpperLeft:
            EXPECT_LT(b.left - rect.min.x, 6);
            EXPECT_LT(rect.max().y - b.top, 12);
            break;
        case TextAlignment::MiddleCenter:
            EXPECT_NEAR(centreX, 300, 3);
            EXPECT_NEAR(centreY, 200, 8);
            break;
        default:
            EXPECT_LT(rect.max().x - b.right, 6);
            EXPECT_LT(b.bottom - rect.min.y, 12);
            break;
        }
    }
}

TEST_F(TextLayoutTest, WordsWrapToTheWidthAndNewlinesBreak) {
    const ScreenRect wide{{0, 0}, {1000, 300}}, narrow{{0, 0}, {120, 300}};
    Bounds oneLine =
        boundsOf(layoutText(*font, *cache, "the key is cold", 24, wide, TextAlignment::UpperLeft));
    Bounds wrapped = boundsOf(
        layoutText(*font, *cache, "the key is cold", 24, narrow, TextAlignment::UpperLeft));
    Bounds broken =
        boundsOf(layoutText(*font, *cache, "the key\nis cold", 24, wide, TextAlignment::UpperLeft));
    EXPECT_LE(wrapped.right, 121);
    // Without this the narrow case would prove nothing, as the text might fit in 120 pixels
    // unwrapped.
    EXPECT_GT(oneLine.right, 120);
    // Each goes on to a second line below the first.
    float halfLine = font->lineHeight(24) * 0.5f;
    // Half a line is asked for, not a whole one, because the single line's box already reaches
    // down to the tail of its y, while the last line of the others has no such letter.
    EXPECT_GT(oneLine.bottom - wrapped.bottom, halfLine);
    EXPECT_GT(oneLine.bottom - broken.bottom, halfLine);
    EXPECT_LT(broken.right, oneLine.right);
    // A word wider than the line stays whole.
    Bounds longWord = boundsOf(layoutText(*font, *cache, "unbelievably", 24, {{0, 0}, {20, 100}},
                                          TextAlignment::UpperLeft));
    EXPECT_GT(longWord.right, 100);
}

TEST_F(TextLayoutTest, AFullAtlasSkipsGlyphsAndStartsOverNextFrame) {
    GlyphCache tiny(*font, 64);
    // The rectangle is 2000 wide, so missing quads come from the 64-pixel atlas filling up and not
    // from the layout.
    std::vector<GlyphQuad> quads = layoutText(*font, tiny, "ABCDEFGHIJKLMNOP", 40,
                                              {{0, 0}, {2000, 100}}, TextAlignment::UpperLeft);
    EXPECT_LT(quads.size(), 16u);
    EXPECT_FALSE(quads.empty());
    tiny.beginFrame();
    EXPECT_NE(tiny.glyph(U'P', 40), nullptr);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Malformed input gives one U+FFFD for each bad byte, so the three-byte surrogate gives three,
    // and decoding resumes at the next byte: the x after FF survives.
    const Case cases[] = {
        {"door", U"door"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x80\x94", U"\u2014"},
        {"\xF0\x9F\x94\x91", U"\U0001F511"},
        {"a\xC3", U"a\uFFFD"},                   // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xFFx", U"\uFFFDx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
    }
}

TEST(FontFile, AFileThatIsNoFontIsRefusedByName) {
    std::string path = std::string(AFTERHOURS_TEST_CONTENT) + "/audio_tick.wav";
    try {
        Font font(path);
        // Reached only if the constructor did not throw. The failure does not end the test, so the
        // missing file below is still tried.
        ADD_FAILURE() << "loaded a sound as a font";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(Font("/nonexistent/font.ttf"), FontError);
}

} // namespace

#endif
