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
};

// A real window with OpenGL ES 2 level drawing and OpenAL sound (SDL2). Returns nullptr (after
// one warning line) when no window can be opened, so the caller can fall back to headless.
std::unique_ptr<Backend> makeDesktopBackend(const DesktopOptions& options);

} // namespace engine
