// The game binary in a real window: --screenshot FILE --at S saves the frame drawn then, and it
// shows the same view as the CPU reference.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "app/game_process.hpp"
#include "desktop/hidden_window.hpp"
#include "desktop/view_reference.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/physics/camera.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the game as a separate process that saves a screenshot, then loads the same scene here to
// get the camera and the text's place, and compares the picture with a computed view on a grid of
// points. The log is read first, because it decides whether the run counts as skipped. Window
// size, scene and darkness have to agree on both sides.
TEST(GameWindow, ScreenshotOfTheTestSceneMatchesTheReference) {
    drawOffscreenWithoutDisplay();
    app_test::GameProcess game;
    std::string shot = game.file("shot.png"), log = game.file("log.txt");
    // The shot is due at 0.1 s and the run lasts 0.3 s, so the game is still drawing when the shot
    // is taken and then ends by itself.
    app_test::GameRun run =
        game.run({"--content", AFTERHOURS_TEST_CONTENT, "--scene", "desktop_view", "--data-dir",
                  game.file("data"), "--window", "640x360", "--vsync", "off", "--seconds", "0.3",
                  "--screenshot", shot, "--at", "0.1", "--log", log});
    std::string logged = app_test::readOrEmpty(log);
    // Looked for before the exit code, so a machine without a GL context skips instead of failing.
    if (logged.find("No window could be opened") != std::string::npos) {
        GTEST_SKIP() << "no GL context can be created on this machine:\n" << logged;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err << logged;

    // The same scene in this process, without a window, gives the camera for the reference.
    engine::Runtime runtime(engine::RuntimeOptions{AFTERHOURS_TEST_CONTENT, 1});
    // The same size as --window, set before the scene loads.
    runtime.input().screenWidth = 640;
    runtime.input().screenHeight = 360;
    runtime.scenes().loadNow("desktop_view");
    const auto& camera = *runtime.world().findByName("Player")->getComponent<engine::Camera>();
    engine::gles2::PixelImage panorama = engine::gles2::decodeImageFile(
        std::string(AFTERHOURS_TEST_CONTENT) + "/desktop_heading_pitch.png");
    desktop_test::ReferenceView reference{camera, panorama, 640, 360, 0.5f};

    engine::gles2::PixelImage picture = engine::gles2::decodeImageFile(shot);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 360);
    auto text = runtime.world().findByName("Line")->getComponent<engine::Text>()->screenRect();
    desktop_test::Comparison result = desktop_test::compareGrid(picture, reference, 8, 5, 8, text);
    EXPECT_EQ(result.mismatched, 0) << result.firstMismatch;
}

} // namespace

#endif
