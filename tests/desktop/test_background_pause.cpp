// Losing focus (or going to the background on a phone) holds game time until the window is back.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "desktop/hidden_window.hpp"
#include "platform/backends/desktop/desktop_backend.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Checks that a focus loss holds the desktop backend's next beginFrame until focus returns, and
// that the time away shows up neither in the frame step nor as a finger still down. The test's own
// thread queues the loss, a second thread queues the gain 300 ms later, and both reach the backend
// through SDL's event queue.
void pushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
}

TEST(DesktopBackground, TimeAwayFromTheWindowIsNotGameTime) {
    drawOffscreenWithoutDisplay();
    engine::LogCapture log;
    engine::Runtime runtime(engine::RuntimeOptions{AFTERHOURS_TEST_CONTENT, 1});
    engine::DesktopOptions options;
    options.width = 160;
    options.height = 90;
    options.vsync = false;
    options.sound = false;
    options.hidden = true;
    std::unique_ptr<engine::Backend> backend = engine::makeDesktopBackend(options);
    if (!backend) {
        GTEST_SKIP() << "no GL context can be created on this machine";
    }
    backend->attach(runtime);
    ASSERT_TRUE(backend->beginFrame(runtime));
    backend->endFrame(runtime);
    runtime.input().touchDown(0, {10, 10});

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The gain has to come from another thread, since this one is expected to be held inside
    // beginFrame.
    std::thread comesBack([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    // Read after the thread has started, so part of its 300 ms may already be gone; the check
    // below asks for 250 ms to leave room.
    auto before = std::chrono::steady_clock::now();
    bool running = backend->beginFrame(runtime);
    auto waited = std::chrono::steady_clock::now() - before;
    // Joined ahead of the checks: a failing ASSERT_EQ returns at once, and destroying a joinable
    // std::thread ends the process.
    comesBack.join();

    EXPECT_TRUE(running);
    EXPECT_GE(waited, std::chrono::milliseconds(250)); // it held while away
    EXPECT_LT(backend->frameStep(), 0.1f);             // and the time away is not a frame
    EXPECT_TRUE(log.contains("In the background: game time and sound paused"));
    ASSERT_EQ(runtime.input().touchCount(), 1);
    EXPECT_EQ(runtime.input().touches[0].phase, engine::TouchPhase::Ended); // no finger stuck
}

} // namespace

#endif
