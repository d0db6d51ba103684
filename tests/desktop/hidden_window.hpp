#pragma once

#include "platform/backends/desktop/sdl_window.hpp"

#include <cstdlib>
#include <memory>
#include <string>

// No X server in CI: SDL draws through EGL offscreen. A display, if set, is used.
inline void drawOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
}

// A small hidden window with a GL context for tests that need the driver (offscreen where there
// is no display); nullptr, with the reason, on a machine that can make none.
inline std::unique_ptr<engine::desktop::SdlWindow> openHiddenTestWindow(int size,
                                                                        std::string& whyNot) {
    drawOffscreenWithoutDisplay();
    engine::DesktopOptions options;
    options.width = size;
    options.height = size;
    options.hidden = true;
    return engine::desktop::SdlWindow::open(options, whyNot);
}
