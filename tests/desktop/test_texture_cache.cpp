// Pictures going up to the GPU: a prefetched picture goes up a band at a time over several
// frames, a picture needed now is finished at once, and the budget lets only unprotected,
// undrawn textures go.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/sdl_window.hpp"
#include "platform/backends/gles2/texture_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using engine::gles2::TexelFormat;
using engine::gles2::TextureCache;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        engine::DesktopOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        std::string whyNot;
        window = engine::desktop::SdlWindow::open(options, whyNot);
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

TEST_F(TextureCacheTest, APrefetchedPictureGoesUpABandAtATimeAndAJpegTakesSixteenBits) {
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
    const engine::gles2::Texture* texture =
        cache.acquire(picture("desktop_heading_pitch_jpeg.jpg"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format(), TexelFormat::Rgb565);
    EXPECT_TRUE(texture->opaque());
    EXPECT_EQ(cache.acquire(picture("desktop_heading_pitch.png"))->format(), TexelFormat::Rgba8);
    EXPECT_EQ(cache.residentBytes(), 256u * 128 * 2 + 256u * 128 * 4);
}

TEST_F(TextureCacheTest, OverTheBudgetOnlyUnprotectedTexturesNotDrawnLatelyGo) {
    // Room for about one of the 256x128 RGBA pictures.
    TextureCache cache(window->gl(), 150u * 1024);
    const std::string kept = file("desktop_heading_pitch.png");
    const std::string old = file("render_room_a.png");
    cache.protect({kept});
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

} // namespace

#endif
