/*
 * Opens an SDL window with a GL context and holds both, with the video subsystem it started, until
 * destruction. Opening tries an ES 2.0 context first and a 3.3 core one second, and accepts a
 * context only when the GL entry points load through it. The other methods work on the window that
 * opening left behind. Switching full screen and reading the place share a saved windowed place,
 * so the spot to go back to survives the switch.
 */
#include "platform/backends/desktop/sdl_window.hpp"

#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/log.hpp"

#include <algorithm>

namespace engine::desktop {

namespace {

void* loadProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void requestContext(gles2::GlFlavour flavour) {
    // Back to SDL's defaults first, so nothing set for an earlier attempt carries over. SDL uses
    // these attributes when it creates the window, so this has to run before SDL_CreateWindow.
    SDL_GL_ResetAttributes();
    if (flavour == gles2::GlFlavour::Es2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The panorama needs no depth buffer: everything is drawn back to front.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const DesktopOptions& options, std::string& whyNot) {
    if (options.width <= 0 || options.height <= 0) {
        whyNot = "the window size must be positive";
        return nullptr;
    }
    // Mouse drags arrive as a finger too, so the touch-only look works with a mouse; the back
    // button arrives as a key instead of ending the app.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // From here on a failed return destroys this object, and the destructor undoes as much as was
    // reached.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        whyNot = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    window->videoStarted_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::string failures;
    // Each attempt gets a window of its own, since the attributes take effect at window creation.
    // A failed attempt takes down what it made and adds its reason to `failures`, so whyNot can
    // tell why both flavours were turned down.
    for (gles2::GlFlavour flavour : {gles2::GlFlavour::Es2, gles2::GlFlavour::DesktopCore}) {
        requestContext(flavour);
        window->window_ =
            SDL_CreateWindow("Afterhours", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!window->window_) {
            failures += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_) {
            std::string missing = gles2::loadGlApi(window->gl_, &loadProc, flavour);
            if (missing.empty()) {
                break;
            }
            failures += " the context lacks " + missing + ";";
            SDL_GL_DeleteContext(window->context_);
            window->context_ = nullptr;
        } else {
            failures += std::string(" context: ") + SDL_GetError() + ";";
        }
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->context_) {
        whyNot = "no GL context (ES 2.0 or 3.3 core):" + failures;
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has set, so it comes after the
    // loop.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return window;
}

// Takes things down in the reverse order of opening. Each part is tested because open() also
// destroys objects that got only part of the way.
SdlWindow::~SdlWindow() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void SdlWindow::toggleFullscreen() {
    const bool goFull = !fullscreen();
    if (goFull) {
        windowed_ = place(); // what the window goes back to, and what the next start opens
    }
    if (SDL_SetWindowFullscreen(window_, goFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Full screen could not be switched: ") + SDL_GetError());
    }
}

// The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so either kind of full screen
// counts.
bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowPlace SdlWindow::place() const {
    // A window opened in full screen may have no saved place yet; without a positive saved width
    // the live position and size are returned instead.
    if (fullscreen() && windowed_.width > 0) {
        return windowed_;
    }
    WindowPlace at;
    SDL_GetWindowPosition(window_, &at.x, &at.y);
    SDL_GetWindowSize(window_, &at.width, &at.height);
    return at;
}

void SdlWindow::setPlace(const WindowPlace& place) {
    // Kept on the display the window is on: a monitor unplugged since must not hide it.
    SDL_Rect bounds{0, 0, 0, 0};
    // SDL answers with a negative index on failure; the first display is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return;
    }
    // The size is settled first because the limits of the position depend on it. With usable
    // bounds of 1920 by 1040 at 0,0, a place of 1280 by 720 at x 3000 keeps its size and moves to
    // x 640, flush with the right edge.
    const int width = std::clamp(place.width, 320, bounds.w);
    const int height = std::clamp(place.height, 200, bounds.h);
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, std::clamp(place.x, bounds.x, bounds.x + bounds.w - width),
                          std::clamp(place.y, bounds.y, bounds.y + bounds.h - height));
}

void SdlWindow::setIcon(const std::string& path) {
    gles2::PixelImage icon;
    try {
        icon = gles2::decodeImageFile(path);
    } catch (const std::exception& error) {
        Log::warning("Window icon " + path + " not used: " + error.what());
        return;
    }
    // The surface borrows icon.pixels rather than copying them, so `icon` must outlive it. Rows
    // are tightly packed: 64 pixels of 4 channels make 32 bits a pixel and a pitch of 256 bytes.
    const Uint32 format = icon.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height,
                                           icon.channels * 8, icon.width * icon.channels, format);
    if (surface == nullptr) {
        Log::warning("Window icon " + path + " not used: " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

WindowMetrics SdlWindow::metrics() const {
    WindowMetrics m;
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window_, &m.pixelWidth, &m.pixelHeight);
    // Without a usable drawable size, one window unit counts as one pixel.
    if (m.pixelWidth <= 0 || m.pixelHeight <= 0) {
        m.pixelWidth = m.windowWidth;
        m.pixelHeight = m.windowHeight;
    }
    return m;
}

double SdlWindow::refreshHz() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0.0;
}

std::string SdlWindow::description() const {
    auto text = [this](GLenum name) {
        const GLubyte* value = gl_.GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

} // namespace engine::desktop
