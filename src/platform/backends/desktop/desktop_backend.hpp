#pragma once

#include "platform/backends/backend.hpp"

#include <memory>
#include <string>

namespace engine {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Keep the game's data in the platform's per-user folder (SDL's preference path), unless
    // the application has named a directory (--data-dir), which then stays.
    bool platformDataDir = true;
    // Above 0, every frame advances game time by exactly this much (scripted runs, screenshots
    // and benchmarks); otherwise by the wall-clock time the last frame took.
    float fixedFrameStep = 0;
    // Pause game time and sound while the window is in the background or loses focus.
    bool pauseInBackground = true;
    // Off: never open a sound device (the game runs silent, as without one).
    bool sound = true;
    // Open the window without showing it (in-process tests on a real display).
    bool hidden = false;
    // A PNG for the window's icon; empty keeps the system's.
    std::string iconPath;
};

// A real window with OpenGL ES 2 level drawing and OpenAL sound (SDL2). Returns nullptr (after
// one warning line) when no window can be opened, so the caller can fall back to headless.
std::unique_ptr<Backend> makeDesktopBackend(const DesktopOptions& options);

} // namespace engine
