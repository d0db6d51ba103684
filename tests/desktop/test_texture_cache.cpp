// Pictures going up to the GPU: a prefetched picture goes up a band at a time over several
// frames, a picture needed now is finished at once, and the budget lets only unprotected,
// undrawn textures go.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "desktop/hidden_window.hpp"
#include "platform/backends/desktop/sdl_window.hpp"
#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/renderer_start.hpp"
#include "platform/backends/gles2/texture_cache.hpp"
#include "platform/content/file_arrival.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

namespace {

using engine::gles2::PictureTexture;
using engine::gles2::TexelFormat;
using engine::gles2::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        window = openHiddenTestWindow(64, whyNot);
        if (!window) {
            GTEST_SKIP() << "no GL context can be created on this machine: " << whyNot;
        }
    }
    static std::string file(const std::string& name) {
        return std::string(AFTERHOURS_TEST_CONTENT) + "/" + name;
    }
    static engine::Picture picture(const std::string& name) {
        return engine::Picture{name, file(name), 0, 0};
    }

    std::unique_ptr<engine::desktop::SdlWindow> window;
};

TEST_F(TextureCacheTest, APrefetchedPictureGoesUpABandAtATimeAndAnOpaqueOneTakesSixteenBits) {
    TextureCache cache(window->gl());
    const std::string jpeg = file("desktop_heading_pitch_jpeg.jpg"); // 256x128: one band a call
    const std::string png = file("desktop_heading_pitch.png");
    cache.prefetch(jpeg);
    cache.prefetch(png);
    int calls = 0;
    while ((!cache.resident(jpeg) || !cache.resident(png)) && calls < 5000) {
        // No time at all to spend: still one band per call, never the whole picture.
        cache.uploadPending(std::chrono::microseconds(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++calls;
    }
    EXPECT_TRUE(cache.resident(jpeg));
    EXPECT_TRUE(cache.resident(png));
    EXPECT_FALSE(cache.pending(jpeg));
    EXPECT_GE(calls, 2);
    const engine::gles2::PictureTexture* texture =
        cache.acquire(picture("desktop_heading_pitch_jpeg.jpg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->strips().front().format, TexelFormat::Rgb565);
    EXPECT_TRUE(texture->opaque());
    // A PNG without transparency takes 16 bits as well.
    EXPECT_EQ(cache.acquire(picture("desktop_heading_pitch.png"))->strips().front().format,
              TexelFormat::Rgb565);
    EXPECT_EQ(cache.residentBytes(), 2 * 256u * 128 * 2);
}

// Where the frame may not wait (a browser page): a picture needed before it is up is drawn from
// its preview, never from a file still on its way, and replaces the preview once it is up.
TEST_F(TextureCacheTest, WithoutWaitingAPreviewStandsInUntilThePictureIsUp) {
    TextureCache cache(window->gl());
    const engine::Picture room = picture("desktop_heading_pitch_jpeg.jpg"); // 256x128
    const std::string preview = file("render_room_a.png");                  // 8x4
    bool roomArrived = false;
    engine::setArrivalCheck(
        [&](const std::string& path) { return path != room.path || roomArrived; });
    cache.drawWithoutWaiting(
        [&](const std::string& path) { return path == room.path ? preview : std::string(); });
    auto widthShownAfterFrames = [&](int width) {
        for (int frame = 0; frame < 5000; ++frame) {
            const engine::gles2::PictureTexture* shown = cache.acquire(room);
            if (shown && shown->width() == width) {
                return true;
            }
            cache.uploadPending(std::chrono::microseconds(0));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    EXPECT_EQ(cache.acquire(room), nullptr); // nothing is up yet, and nothing waited for it
    // Before the first frame the preview is decoded on this thread: no worker may be running
    // yet in a browser, and the first frame waits for it.
    cache.uploadPending(std::chrono::microseconds(0));
    const engine::gles2::PictureTexture* first = cache.acquire(room);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 8);
    cache.endFrame();
    EXPECT_FALSE(cache.pending(room.path)); // its bytes are not here: not started
    roomArrived = true;
    EXPECT_TRUE(widthShownAfterFrames(256));
    EXPECT_TRUE(cache.resident(room.path));
    engine::setArrivalCheck({});
}

TEST_F(TextureCacheTest, OverTheBudgetOnlyUnprotectedTexturesNotDrawnLatelyGo) {
    // Room for about one and a half of the 256x128 pictures (16 bits a texel).
    TextureCache cache(window->gl(), 100u * 1024);
    const std::string kept = file("desktop_heading_pitch.png");
    const std::string old = file("render_room_a.png");
    cache.protect({{kept}, {}});
    ASSERT_NE(cache.acquire(picture("desktop_heading_pitch.png")), nullptr);
    ASSERT_NE(cache.acquire(picture("render_room_a.png")), nullptr);
    for (int frame = 0; frame < 100; ++frame) { // more than the frames a drawn one is kept
        cache.endFrame();
    }
    ASSERT_NE(cache.acquire(picture("desktop_heading_pitch_jpeg.jpg")), nullptr);
    cache.endFrame();
    EXPECT_TRUE(cache.resident(kept)); // protected, though not drawn for frames
    EXPECT_FALSE(cache.resident(old)); // the least recently drawn unprotected one
    EXPECT_TRUE(cache.resident(file("desktop_heading_pitch_jpeg.jpg"))); // drawn this frame

    // A broken file is said once and not tried again.
    EXPECT_EQ(cache.acquire(picture("audio_tick.wav")), nullptr);
    EXPECT_EQ(cache.acquire(picture("audio_tick.wav")), nullptr);
}

// A panorama no one keeps (the menu's picture once the game is on) goes once unused though the
// budget has room; a small picture stays until the budget needs its room.
TEST_F(TextureCacheTest, APanoramaNoOneKeepsGoesOnceUnusedWithinTheBudget) {
    TextureCache cache(window->gl());
    const engine::Picture large = picture("desktop_heading_pitch_large.jpg"); // 2048x1024
    const engine::Picture small = picture("desktop_heading_pitch_jpeg.jpg");  // 256x128
    ASSERT_NE(cache.acquire(large), nullptr);
    ASSERT_NE(cache.acquire(small), nullptr);
    for (int frame = 0; frame < 60; ++frame) {
        cache.endFrame();
    }
    EXPECT_TRUE(cache.resident(large.path)); // drawn lately
    cache.endFrame();
    EXPECT_FALSE(cache.resident(large.path));
    EXPECT_TRUE(cache.resident(small.path));
    // Kept, it stays however long it is not drawn.
    cache.protect({{large.path}, {}});
    ASSERT_NE(cache.acquire(large), nullptr);
    for (int frame = 0; frame < 100; ++frame) {
        cache.endFrame();
    }
    EXPECT_TRUE(cache.resident(large.path));
}

// Whether `done` came true within the time a slow machine may need for the decodes it waits
// on (a sanitizer build on two busy cores takes seconds where a release build takes
// milliseconds), running `frame` until then.
template <class Frame, class Done> bool framesUntil(Frame frame, Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        frame();
    }
    return true;
}

// The room left is held at half size, its whole panorama let go at once; drawn again, it is
// drawn at half size that very frame and comes up whole.
TEST_F(TextureCacheTest, TheRoomLeftIsHeldAtHalfSizeAndComesBackWholeWhenDrawn) {
    TextureCache cache(window->gl());
    const engine::Picture left = picture("desktop_heading_pitch_large.jpg"); // 2048x1024
    const engine::Picture shown = picture("desktop_heading_pitch_jpeg.jpg"); // 256x128
    const std::size_t whole = PictureTexture(2048, 1024, true, TexelFormat::Rgb565).byteSize();
    auto frames = [&](int count, std::vector<const engine::Picture*> drawn) {
        for (int frame = 0; frame < count; ++frame) {
            for (const engine::Picture* p : drawn) {
                cache.acquire(*p);
            }
            cache.uploadPending(std::chrono::microseconds(2000));
            cache.endFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    cache.protect({{left.path, shown.path}, {}});
    frames(2, {&left});
    EXPECT_EQ(cache.residentScale(left.path), 1);

    // Through a door: for a few frames the room left may still be drawn, then it is held.
    cache.protect({{shown.path}, {left.path}});
    frames(1, {&left, &shown});
    EXPECT_EQ(cache.residentScale(left.path), 1);
    frames(TextureCache::kDrawnFrames + 1, {&shown});
    EXPECT_LT(cache.residentBytes(), whole); // let go before its half-size copy is up
    EXPECT_TRUE(framesUntil([&] { frames(1, {&shown}); },
                            [&] { return cache.residentScale(left.path) == 2; }));
    EXPECT_EQ(cache.residentBytes(),
              PictureTexture(1024, 512, true, TexelFormat::Rgb565).byteSize() + 256 * 128 * 2);

    // Back through the door: drawn at half size at once, whole a few frames later, and only
    // then, once it is no longer drawn, held small again.
    const PictureTexture* first = cache.acquire(left);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 1024);
    EXPECT_TRUE(framesUntil([&] { frames(1, {&left}); },
                            [&] { return cache.residentScale(left.path) == 1; }));
    EXPECT_TRUE(framesUntil([&] { frames(1, {&shown}); },
                            [&] { return cache.residentScale(left.path) == 2; }));
}

// A walk: the room ahead is up at half size while the room on the screen is seen; under the
// walk's black they change places, and the room hidden goes at once rather than after the frames
// a room just drawn is given, so the two are never whole together; its small copy follows once
// the room ahead is whole. A flicker of the room being left draws nothing until that copy is up
// (no wait) and does not bring it back whole.
TEST_F(TextureCacheTest, UnderTheWalksBlackTheRoomsChangePlacesNeverBothWhole) {
    const std::string aheadFile = testing::TempDir() + "afterhours_room_ahead.jpg";
    std::filesystem::copy_file(file("desktop_heading_pitch_large.jpg"), aheadFile,
                               std::filesystem::copy_options::overwrite_existing);
    TextureCache cache(window->gl());
    const engine::Picture shown = picture("desktop_heading_pitch_large.jpg"); // 2048x1024
    const engine::Picture ahead{"ahead", aheadFile, 0, 0};
    auto frame = [&](std::vector<const engine::Picture*> drawn) {
        for (const engine::Picture* p : drawn) {
            EXPECT_NE(cache.acquire(*p), nullptr); // never a frame without its room
        }
        cache.uploadPending(std::chrono::microseconds(2000));
        cache.endFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    cache.protect({{shown.path}, {ahead.path}});
    cache.prefetch(ahead.path);
    framesUntil([&] { frame({&shown}); }, [&] { return cache.residentScale(ahead.path) != 0; });
    EXPECT_EQ(cache.residentScale(shown.path), 1);
    EXPECT_EQ(cache.residentScale(ahead.path), 2);

    cache.protect({{ahead.path}, {}, {shown.path}});
    frame({});
    EXPECT_EQ(cache.residentScale(shown.path), 0);
    EXPECT_EQ(cache.acquire(shown), nullptr); // not waited for
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; std::chrono::steady_clock::now() < giveUp &&
                    (cache.residentScale(ahead.path) != 1 || cache.residentScale(shown.path) != 2);
         ++i) {
        frame({});
        EXPECT_FALSE(cache.residentScale(shown.path) == 1 && cache.residentScale(ahead.path) == 1)
            << "frame " << i;
        EXPECT_TRUE(cache.residentScale(shown.path) == 0 || cache.residentScale(ahead.path) == 1)
            << "the small copy came before the whole one, frame " << i;
    }
    EXPECT_EQ(cache.residentScale(ahead.path), 1);
    EXPECT_EQ(cache.residentScale(shown.path), 2);
    for (int i = 0; i < 60; ++i) {
        frame({&shown});
    }
    EXPECT_EQ(cache.residentScale(shown.path), 2);
    std::filesystem::remove(aheadFile);
}

TEST_F(TextureCacheTest, ALargePictureGoesUpInStripsThatOverlapByARow) {
    EXPECT_EQ(PictureTexture(256, 128, true, TexelFormat::Rgb565).strips().size(), 1u);
    const int size = 1024; // 4 MB as RGBA: strips
    PictureTexture picture(size, size, false, TexelFormat::Rgba8);
    const auto& strips = picture.strips();
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(PictureTexture::kStrips));
    int row = 0;
    for (const PictureTexture::Strip& strip : strips) {
        EXPECT_EQ(strip.firstRow, row); // the drawn rows tile the picture
        EXPECT_EQ(strip.textureFirstRow, std::max(0, strip.firstRow - 1));
        EXPECT_EQ(strip.textureFirstRow + strip.textureRows,
                  std::min(size, strip.firstRow + strip.rows + 1));
        row += strip.rows;
    }
    EXPECT_EQ(row, size);

    // Rows 100..299 cross two strip edges; each row's red and green say its number.
    const int first = 100, rows = 200;
    std::vector<std::uint8_t> pixels;
    for (int y = first; y < first + rows; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y & 255),
                                         static_cast<std::uint8_t>(y >> 8), 7, 255});
        }
    }
    const engine::gles2::GlApi& gl = window->gl();
    picture.update(gl, first, rows, pixels.data());
    EXPECT_FALSE(strips[3].texture); // no row of it yet
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("strip " + std::to_string(k));
        const PictureTexture::Strip& strip = strips[static_cast<std::size_t>(k)];
        ASSERT_TRUE(strip.texture);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                strip.texture->id(), 0);
        ASSERT_EQ(gl.CheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        for (int local = 0; local < strip.textureRows; ++local) {
            int y = strip.textureFirstRow + local;
            if (y < first || y >= first + rows) {
                continue;
            }
            std::uint8_t got[4] = {};
            gl.ReadPixels(size / 2, local, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, got);
            ASSERT_EQ(got[0] + 256 * got[1], y) << "at the texture's row " << local;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
}

// A sheet of which only some sprites can be shown goes up as those sprites' rectangles: only
// their memory is on the GPU, a sprite drawn that was not among them is brought up when it is
// drawn, and a new set of wanted sprites replaces the parts once it is up.
TEST_F(TextureCacheTest, ASheetWantedInPartsIsUpInThosePartsOnly) {
    const std::string sheet = file("desktop_heading_pitch.png"); // 256x128, opaque: 16 bits
    const engine::Picture picture{"sheet", sheet, 256, 128};
    const engine::gles2::SheetPart lamp{10, 20, 30, 40}, door{200, 64, 20, 20};
    TextureCache cache(window->gl());
    auto keepOnly = [&](std::vector<engine::gles2::SheetPart> parts) {
        TextureCache::Keep keep;
        keep.whole = {sheet};
        keep.parts = {{sheet, std::move(parts)}};
        cache.protect(keep);
    };
    keepOnly({lamp});
    const PictureTexture* texture = cache.acquire(picture, lamp);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->parts(), std::vector{lamp});
    EXPECT_EQ(cache.residentBytes(), 32u * 42 * 2); // and a texel of the sheet around it
    EXPECT_FALSE(texture->shows(door));

    texture = cache.acquire(picture, door);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->shows(door));
    EXPECT_TRUE(texture->shows(lamp));

    keepOnly({door});
    for (int calls = 0; cache.acquire(picture)->shows(lamp) && calls < 5000; ++calls) {
        cache.uploadPending(std::chrono::microseconds(0));
        cache.endFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(cache.acquire(picture)->parts(), std::vector{door});
    EXPECT_EQ(cache.residentBytes(), 22u * 22 * 2);

    // Without a list the sheet stays whole, as the interface's sheets are.
    TextureCache interface(window->gl());
    EXPECT_TRUE(interface.acquire(picture, lamp)->parts().empty());
}

// A sprite drawn from its sheet's part looks exactly as drawn from the whole sheet: the same
// texels in the same format and dither, and the texel beyond its edge read by the filtering.
TEST_F(TextureCacheTest, ASpriteDrawnFromItsPartLooksAsFromTheWholeSheet) {
    // Columns and rows that differ strongly from their neighbours, an odd place in the sheet.
    const int width = 96, height = 64;
    struct Case {
        const char* name;
        int channels;
        std::uint8_t alpha; // of the texels in even columns
    };
    const Case cases[] = {{"opaque", 3, 255}, {"cut out", 4, 0}, {"soft", 4, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::gles2::PixelImage image{width, height, c.channels, {}};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 37 % 256),
                                                         static_cast<std::uint8_t>(y % 2 * 200),
                                                         static_cast<std::uint8_t>(x + y)});
                if (c.channels == 4) {
                    image.pixels.push_back(x % 2 ? 255 : c.alpha);
                }
            }
        }
        const std::string path = ::testing::TempDir() + "desktop_part_sheet.png";
        engine::gles2::writePng(path, image);
        auto sheet = std::make_shared<engine::Picture>(engine::Picture{"s", path, width, height});
        // Two sprites side by side on the screen, magnified: one wanted, one not.
        engine::gles2::FrameDrawList frame;
        const engine::gles2::SheetPart wanted{13, 9, 11, 7}, other{50, 30, 9, 13};
        for (const auto& [part, left] : {std::pair{wanted, 0.0f}, std::pair{other, 32.0f}}) {
            engine::gles2::WidgetItem item;
            item.rect = {{left, 0}, {32, 64}};
            item.picture = sheet;
            item.uv = {static_cast<float>(part.x) / width, static_cast<float>(part.y) / height,
                       static_cast<float>(part.right()) / width,
                       static_cast<float>(part.bottom()) / height};
            item.color = {1, 1, 1, 1};
            frame.widgets.push_back(item);
        }
        auto draw = [&](bool inParts) {
            std::string whyNot;
            auto renderer = engine::gles2::startFrameRenderer(window->gl(), whyNot);
            EXPECT_TRUE(renderer) << whyNot;
            if (!renderer) {
                return engine::gles2::PixelImage{};
            }
            if (inParts) {
                TextureCache::Keep keep;
                keep.whole = {path};
                keep.parts = {{path, {wanted}}};
                renderer->textures().protect(keep);
            }
            renderer->draw(frame, 64, 64);
            if (inParts) {
                const engine::gles2::PictureTexture* texture = renderer->textures().acquire(*sheet);
                EXPECT_TRUE(texture && !texture->parts().empty());
            }
            return renderer->readPixels(64, 64);
        };
        engine::gles2::PixelImage whole = draw(false);
        engine::gles2::PixelImage parts = draw(true);
        std::remove(path.c_str());
        ASSERT_EQ(parts.pixels.size(), whole.pixels.size());
        EXPECT_TRUE(parts.pixels == whole.pixels);
    }
}

// A panorama let go lends its strips to the next picture of their size: the same GL textures
// are filled with the new rows (no texture created beside the old one's memory), only once the
// frame that let them go is through; spares no picture on its way can take are deleted.
TEST_F(TextureCacheTest, APanoramaLetGoLendsItsStripsToTheNextPictureOfTheirSize) {
    const engine::gles2::GlApi& gl = window->gl();
    using engine::gles2::SpareTextures;
    auto ids = [](const PictureTexture& picture) {
        std::set<GLuint> own;
        for (const PictureTexture::Strip& strip : picture.strips()) {
            own.insert(strip.texture ? strip.texture->id() : 0);
        }
        return own;
    };
    // Rows whose red and green say the row's number, and a second picture of a constant colour.
    const int size = 1024;
    auto rows = [&](bool numbered) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                pixels.insert(pixels.end(),
                              {static_cast<std::uint8_t>(numbered ? y & 255 : 9),
                               static_cast<std::uint8_t>(numbered ? y >> 8 : 9), 7, 255});
            }
        }
        return pixels;
    };
    SpareTextures spares;
    PictureTexture before(size, size, false, TexelFormat::Rgba8);
    before.update(gl, 0, size, rows(false).data());
    const std::set<GLuint> lent = ids(before);
    before.giveStripsTo(spares);
    PictureTexture tooSoon(size, size, false, TexelFormat::Rgba8);
    tooSoon.reuse(&spares);
    tooSoon.update(gl, 0, 2, rows(true).data()); // its first strip: new, the spares still rest
    EXPECT_EQ(lent.count(tooSoon.strips().front().texture->id()), 0u);
    for (std::uint64_t f = 0; f < SpareTextures::kRestFrames; ++f) {
        spares.endFrame([](int, int) { return true; });
    }
    // Nothing of another size, format or alpha is lent.
    EXPECT_FALSE(spares.take(size, size / 8 + 3, TexelFormat::Rgba8, false));
    EXPECT_FALSE(spares.take(size, size / 8 + 1, TexelFormat::Rgb565, false));
    EXPECT_FALSE(spares.take(size, size / 8 + 1, TexelFormat::Rgba8, true));
    PictureTexture after(size, size, false, TexelFormat::Rgba8);
    after.reuse(&spares);
    after.update(gl, 0, size, rows(true).data());
    EXPECT_EQ(ids(after), lent);
    EXPECT_EQ(spares.bytes(), 0u);
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (const PictureTexture::Strip& strip : after.strips()) {
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                strip.texture->id(), 0);
        for (int local : {0, strip.textureRows - 1}) {
            std::uint8_t got[4] = {};
            gl.ReadPixels(size / 3, local, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, got);
            EXPECT_EQ(got[0] + 256 * got[1], strip.textureFirstRow + local);
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.DeleteFramebuffers(1, &framebuffer);
    // Wanted or not, a spare lasts its frames only.
    after.giveStripsTo(spares);
    for (std::uint64_t f = 0; f < SpareTextures::kKeptFrames; ++f) {
        spares.endFrame([](int, int) { return true; });
    }
    EXPECT_GT(spares.bytes(), 0u);
    spares.endFrame([](int, int) { return true; });
    EXPECT_EQ(spares.bytes(), 0u);

    // In the cache: a 2048x1024 room let go for the budget while another room of its size is on
    // its way (its decode started, no band up yet).
    const std::string nextFile = testing::TempDir() + "afterhours_room_next.jpg";
    std::filesystem::copy_file(file("desktop_heading_pitch_large.jpg"), nextFile,
                               std::filesystem::copy_options::overwrite_existing);
    TextureCache cache(gl, 1u << 20);
    const PictureTexture* room = cache.acquire(picture("desktop_heading_pitch_large.jpg"));
    ASSERT_NE(room, nullptr);
    const std::set<GLuint> roomStrips = ids(*room);
    const std::size_t roomBytes = room->byteSize();
    const auto next = std::make_shared<engine::Picture>(engine::Picture{"next", nextFile, 0, 0});
    cache.startAll({next});
    // Let go once past the frames a drawn picture stays, then rested.
    for (std::uint64_t f = 0; f < 61 + SpareTextures::kRestFrames; ++f) {
        cache.endFrame();
    }
    EXPECT_EQ(cache.residentBytes(), 0u);
    EXPECT_EQ(cache.spareBytes(), roomBytes);
    const PictureTexture* shown = cache.acquire(*next);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(ids(*shown), roomStrips);
    EXPECT_EQ(cache.spareBytes(), 0u);
    // Let go with nothing on its way that could take its strips: not kept past the next frame.
    for (int f = 0; f < 61; ++f) {
        cache.endFrame();
    }
    EXPECT_EQ(cache.residentBytes(), 0u);
    EXPECT_EQ(cache.spareBytes(), roomBytes);
    cache.endFrame();
    EXPECT_EQ(cache.spareBytes(), 0u);
    std::filesystem::remove(nextFile);
}

} // namespace

#endif
