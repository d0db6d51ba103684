#pragma once

#include "platform/backends/desktop/desktop_backend.hpp"
#include "platform/backends/desktop/sdl_input.hpp"
#include "platform/backends/gles2/gl_api.hpp"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine::desktop {

// The SDL window with its GL context: an ES 2.0 context where the driver offers one (what phones
// and browsers run), else a desktop 3.3 core one; the GL entry points come through SDL.
class SdlWindow {
public:
    // nullptr with `whyNot` set when no window or context can be had.
    static std::unique_ptr<SdlWindow> open(const DesktopOptions& options, std::string& whyNot);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    const gles2::GlApi& gl() const { return gl_; }
    WindowMetrics metrics() const;
    void present() { SDL_GL_SwapWindow(window_); }
    // The display's refresh rate, 0 where it does not say.
    double refreshHz() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)", for the log.
    std::string description() const;

    // Full screen (on the desktop's own resolution) on or off.
    void toggleFullscreen();
    bool fullscreen() const;
    // The window's place while windowed; the last windowed place while full screen.
    WindowPlace place() const;
    void setPlace(const WindowPlace& place);
    // The window's icon from a PNG file; a file that does not load leaves the default icon.
    void setIcon(const std::string& path);

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    gles2::GlApi gl_;
    bool videoStarted_ = false;
    WindowPlace windowed_;
};

} // namespace engine::desktop
