// The renderer against a CPU reference: a panorama whose colour encodes heading and pitch, seen
// through a camera, with a line of text and the darkness overlay, drawn by the real backend on
// the offscreen GL driver and read back through a screenshot.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "desktop/hidden_window.hpp"
#include "desktop/view_reference.hpp"
#include "platform/backends/desktop/desktop_backend.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/physics/camera.hpp"
#include "platform/render/blur_effect.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::gles2::PixelImage;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// Rounding in blending and the sphere's flat facets stay well inside this; a mirrored heading,
// a flipped pitch or a missing overlay are off by 40 and more.
constexpr float kTolerance = 8;

std::string logText(const engine::LogCapture& log) {
    std::ostringstream out;
    for (const auto& line : log.lines()) {
        out << "\n  " << line.text;
    }
    return out.str();
}

struct ViewCase {
    const char* name;
    engine::Euler view;
    float fieldOfView;
    float darkness;
    const char* picture = "desktop_heading_pitch"; // PNG; the JPEG twin uploads band by band
    int rows = 9;                                  // of the compared grid
};

class DesktopViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawOffscreenWithoutDisplay();
        engine::DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.sound = false;
        options.hidden = true;
        options.fixedFrameStep = 1.0f / 60.0f;
        options.pauseInBackground = false;
        backend = engine::makeDesktopBackend(options);
        if (!backend) {
            GTEST_SKIP() << "no GL context can be created on this machine:" << logText(log);
        }
        backend->attach(runtime);
        runtime.scenes().loadNow("desktop_view");
        shotPath = (fs::temp_directory_path() /
                    ("afterhours-desktop-view-" + std::to_string(::getpid()) + ".png"))
                       .string();
    }
    void TearDown() override { fs::remove(shotPath); }

    PixelImage drawAndCapture() {
        EXPECT_TRUE(backend->beginFrame(runtime));
        runtime.runFrame(backend->frameStep());
        backend->endFrame(runtime);
        EXPECT_TRUE(backend->saveScreenshot(shotPath));
        return engine::gles2::decodeImageFile(shotPath);
    }

    engine::Camera& camera() {
        return *runtime.world().findByName("Player")->getComponent<engine::Camera>();
    }
    engine::Image& overlay() {
        return *runtime.world().findByName("DarkScreen")->getComponent<engine::Image>();
    }
    engine::MeshRenderer& sphere() {
        return *runtime.world().findByName("Sphere")->getComponent<engine::MeshRenderer>();
    }
    engine::Text& line() {
        return *runtime.world().findByName("Line")->getComponent<engine::Text>();
    }

    engine::LogCapture log;
    engine::Runtime runtime{engine::RuntimeOptions{AFTERHOURS_TEST_CONTENT, 1}};
    std::unique_ptr<engine::Backend> backend;
    std::string shotPath;
};

TEST_F(DesktopViewTest, ScreenshotMatchesTheCpuReferenceOfTheView) {
    const ViewCase cases[] = {
        {"as the scene sets it", {10, 30, 0}, 60, 0.5f},
        {"looking up across the seam behind", {-35, 190, 0}, 60, 0.5f},
        {"looking down to the west, wide", {40, 280, 0}, 90, 0.2f},
        {"no darkness", {0, 120, 0}, 50, 0},
        {"a JPEG panorama", {-20, 330, 0}, 60, 0.3f, "desktop_heading_pitch_jpeg"},
        // 2048x1024 goes up in strips of its own textures: every row of the screen is compared,
        // so a seam or a shifted strip between pitches -45 and 22.5 shows.
        {"a panorama in strips", {-10, 100, 0}, 70, 0.2f, "desktop_heading_pitch_large", kHeight},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera().object().transform().setLocalEuler(c.view);
        camera().fieldOfView = c.fieldOfView;
        overlay().color = {0, 0, 0, c.darkness};
        engine::PictureRef picture = runtime.resources().loadPicture(c.picture);
        ASSERT_TRUE(picture);
        sphere().setMainPicture(picture);
        PixelImage panorama = engine::gles2::decodeImageFile(picture->path);
        PixelImage shot = drawAndCapture();
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);

        desktop_test::ReferenceView reference{camera(), panorama, kWidth, kHeight, c.darkness};
        std::optional<engine::ScreenRect> text = line().screenRect();
        ASSERT_TRUE(text);
        desktop_test::Comparison result =
            desktop_test::compareGrid(shot, reference, 16, c.rows, kTolerance, text);
        EXPECT_GT(result.sampled, 100);
        EXPECT_EQ(result.mismatched, 0) << result.firstMismatch;
        // The line of text is there, over the panorama and under the overlay.
        EXPECT_GT(desktop_test::pixelsDifferingWithin(shot, reference, *text, 40), 300);
    }
}

TEST_F(DesktopViewTest, FullDarknessHidesTheHudToo) {
    overlay().color = {0, 0, 0, 1};
    PixelImage shot = drawAndCapture();
    int lit = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = shot.pixel(x, y);
            lit += p[0] > 2 || p[1] > 2 || p[2] > 2;
        }
    }
    EXPECT_EQ(lit, 0);
}

TEST_F(DesktopViewTest, BlurSoftensTheTextButNotTheOverlay) {
    PixelImage panorama = engine::gles2::decodeImageFile(std::string(AFTERHOURS_TEST_CONTENT) +
                                                         "/desktop_heading_pitch.png");
    // With the blur on, the sharp glyph edges spread out: fewer pixels stand far from the
    // panorama than in the sharp frame, but the overlay still darkens everything.
    overlay().color = {0, 0, 0, 0.5f};
    desktop_test::ReferenceView reference{camera(), panorama, kWidth, kHeight, 0.5f};
    engine::ScreenRect text = *line().screenRect();
    int sharp = desktop_test::pixelsDifferingWithin(drawAndCapture(), reference, text, 40);

    auto& blur = runtime.world().findByName("Player")->addComponent<engine::BlurEffect>();
    blur.blurSize = 12;
    PixelImage blurred = drawAndCapture();
    int soft = desktop_test::pixelsDifferingWithin(blurred, reference, text, 40);
    EXPECT_LT(soft, sharp / 2);
    desktop_test::Comparison away = desktop_test::compareGrid(blurred, reference, 8, 4, 12, text);
    EXPECT_EQ(away.mismatched, 0) << away.firstMismatch;
}

TEST_F(DesktopViewTest, ASpriteOfAPictureInStripsShowsNoSeam) {
    // Rows that differ strongly from their neighbours: where two strips meet, filtering that
    // did not read across the edge would be off by half a step of green.
    const int size = 1024;
    PixelImage rows{size, size, 3, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            rows.pixels.insert(rows.pixels.end(), {static_cast<std::uint8_t>(y * 5 % 256),
                                                   static_cast<std::uint8_t>(y % 2 * 120), 60});
        }
    }
    std::string path = shotPath + ".rows.png";
    engine::gles2::writePng(path, rows);
    auto picture = std::make_shared<engine::Picture>(engine::Picture{"rows", path, size, size});
    // Rows 100..299 over the whole screen, across the strip edges at rows 128 and 256.
    overlay().sprite =
        std::make_shared<engine::Sprite>(engine::Sprite{"rows", picture, 0, 100, size, 200});
    overlay().color = {1, 1, 1, 1};
    PixelImage shot = drawAndCapture();
    fs::remove(path);
    int mismatched = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 20; x < kWidth; x += 40) {
            float u = (static_cast<float>(x) + 0.5f) / kWidth;
            float v = (100 + (static_cast<float>(y) + 0.5f) / kHeight * 200) / size;
            std::array<float, 3> expected = desktop_test::bilinear(rows, u, v);
            const std::uint8_t* got = shot.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::fabs(got[c] - expected[static_cast<std::size_t>(c)]) > kTolerance &&
                    mismatched++ == 0) {
                    first = "row " + std::to_string(y) + " channel " + std::to_string(c) + ": " +
                            std::to_string(got[c]) + " for " +
                            std::to_string(expected[static_cast<std::size_t>(c)]);
                }
            }
        }
    }
    EXPECT_EQ(mismatched, 0) << first;
}

} // namespace

#endif
