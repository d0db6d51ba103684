#include "platform/backends/desktop/desktop_backend.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/backends/desktop/app_services.hpp"
#include "platform/backends/desktop/frame_pacer.hpp"
#include "platform/backends/desktop/frame_stats.hpp"
#include "platform/backends/desktop/frames_in_flight.hpp"
#include "platform/backends/desktop/gl_fences.hpp"
#include "platform/backends/desktop/openal_audio.hpp"
#include "platform/backends/desktop/sdl_input.hpp"
#include "platform/backends/desktop/sdl_window.hpp"
#include "platform/backends/desktop/startup_trace.hpp"
#include "platform/backends/gles2/draw_list.hpp"
#include "platform/backends/gles2/frame_renderer.hpp"
#include "platform/backends/gles2/frame_screenshot.hpp"
#include "platform/backends/gles2/picture_prefetch.hpp"
#include "platform/backends/gles2/renderer_start.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>

namespace engine {

namespace {

using WallClock = std::chrono::steady_clock;

// A frame that took longer (a hitch, a debugger) still moves the game on by this much at most.
constexpr float kLongestStep = 0.1f;
constexpr float kFirstStep = 1.0f / 60.0f;
constexpr int kMappedBlockBytes = 256 * 1024;

void* glProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

class DesktopBackend : public Backend {
public:
    DesktopBackend(const DesktopOptions& options, std::unique_ptr<desktop::SdlWindow> window,
                   std::unique_ptr<gles2::FrameRenderer> renderer)
        : options_(options), window_(std::move(window)), renderer_(std::move(renderer)),
          fences_(window_->gl(), &glProc, std::getenv("AFTERHOURS_FINISH_FRAMES") == nullptr),
          inFlight_(fences_), pacer_(window_->refreshHz(), options.vsync),
          stats_(desktop::FrameStats::fromEnvironment()), started_(WallClock::now()) {
        if (options_.sound) {
            audio_ = desktop::OpenAlAudio::open();
            desktop::startupStep("sound device open");
        } else {
            Log::info("Sound is off: the game runs silent");
        }
        Log::info(inFlight_.usesFences()
                      ? "Frames: up to " + std::to_string(desktop::FramesInFlight::kDefaultLimit) +
                            " queued on the GPU, each fenced"
                      : std::string("Frames: each finished on the GPU before it is shown"));
    }

    std::string platformName() const override { return SDL_GetPlatform(); }

    void attach(Runtime& runtime) override {
        desktop::attachAppServices(runtime, options_.platformDataDir);
        runtime.clock().applicationTimeFromHost = true;
        // A frame never waits for a scene being read on the loading thread: the switch comes at
        // the first frame after it is ready. With a fixed step the switch comes where the
        // headless runs have it, so that a script's timings hold.
        runtime.scenes().setDeterministic(options_.fixedFrameStep > 0);
        updateScreenSize(runtime);
        lastFrameStart_ = WallClock::now();
    }

    bool beginFrame(Runtime& runtime) override {
        if (stats_) {
            stats_->frameStarted();
        }
        input_.beginFrame(runtime.input());
        if (!pollEvents(runtime)) {
            return false;
        }
        if (background_ && options_.pauseInBackground && !waitForForeground(runtime)) {
            return false;
        }
        updateScreenSize(runtime);
        WallClock::time_point now = WallClock::now();
        float elapsed = std::chrono::duration<float>(now - lastFrameStart_).count();
        lastFrameStart_ = now;
        if (firstFrame_) {
            desktop::startupStep("first frame begins (the scene is loaded)");
        }
        step_ = options_.fixedFrameStep > 0 ? options_.fixedFrameStep
                : firstFrame_               ? kFirstStep
                                            : std::clamp(elapsed, 0.0f, kLongestStep);
        firstFrame_ = false;
        runtime.clock().applicationTime = std::chrono::duration<double>(now - started_).count();
        return true;
    }

    float frameStep() override { return step_; }

    void endFrame(Runtime& runtime) override {
        if (stats_) {
            stats_->logicFinished();
        }
        desktop::WindowMetrics m = window_->metrics();
        if (m.pixelWidth <= 0 || m.pixelHeight <= 0) {
            // A minimised window has nothing to draw into; the sound goes on.
            if (audio_) {
                audio_->sync(runtime.audio());
            }
            return;
        }
        lastFrame_ = gles2::collectFrame(runtime.world(), m.pixelWidth, m.pixelHeight);
        gles2::PrefetchPlanner::Plan plan =
            prefetch_.update(runtime.world(), runtime.resources(), lastFrame_.worldHidden);
        for (const std::string& path : plan.prefetch) {
            renderer_->textures().prefetch(path);
        }
        if (plan.keepChanged) {
            renderer_->textures().protect(prefetch_.keep());
        }
        drawAndPresent();
        if (!firstFramePresented_) {
            // The first frame's moment on the screen is measured: it is done, not just queued.
            inFlight_.drain();
            firstFramePresented_ = true;
        }
        if (stats_) {
            stats_->framePresented(runtime.clock().time, runtime.scenes().activeScene(),
                                   {renderer_->lastFrameDark(), renderer_->lastFrameWorldHidden(),
                                    renderer_->textures().drawnReduced()});
        }
        desktop::startupDone();
        renderer_->uploadAhead();
        if (stats_) {
            stats_->uploadsFinished(renderer_->textures().residentBytes());
        }
        pacer_.framePresented();
        if (audio_) {
            audio_->sync(runtime.audio());
        }
    }

    std::optional<WindowPlace> windowPlace() const override { return window_->place(); }

    void restoreWindowPlace(const WindowPlace& place) override { window_->setPlace(place); }

    bool saveScreenshot(const std::string& path) override {
        desktop::WindowMetrics m = window_->metrics();
        if (m.pixelWidth <= 0 || m.pixelHeight <= 0) {
            Log::warning("Screenshot not saved: the window has no size (minimised?)");
            return false;
        }
        return gles2::saveFrameScreenshot(*renderer_, lastFrame_, m.pixelWidth, m.pixelHeight,
                                          path);
    }

private:
    void updateScreenSize(Runtime& runtime) {
        desktop::WindowMetrics m = window_->metrics();
        if (m.pixelWidth <= 0 || m.pixelHeight <= 0) {
            return; // minimised: the game keeps the last real size
        }
        runtime.input().screenWidth = m.pixelWidth;
        runtime.input().screenHeight = m.pixelHeight;
    }

    // Handles one window or application event; false when the game is to end.
    bool handleEvent(const SDL_Event& event, Runtime& runtime) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true, runtime);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false, runtime);
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                setBackground(true, runtime);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                setBackground(false, runtime);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                if (background_) {
                    redraw();
                }
                break;
            default:
                break;
            }
            return true;
        case SDL_KEYDOWN:
            // The desktop's full-screen keys: F11, and Alt+Enter.
            if (!event.key.repeat && (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                                       (event.key.keysym.mod & KMOD_ALT) != 0))) {
                window_->toggleFullscreen();
                return true;
            }
            input_.handle(event, runtime.input(), window_->metrics());
            return true;
        default:
            input_.handle(event, runtime.input(), window_->metrics());
            return true;
        }
    }

    bool pollEvents(Runtime& runtime) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (!handleEvent(event, runtime)) {
                return false;
            }
        }
        return true;
    }

    void setBackground(bool background, Runtime& runtime) {
        if (background == background_) {
            return;
        }
        background_ = background;
        if (background) {
            // A finger or key held as the window went away would stay down for ever.
            input_.releaseAll(runtime.input());
        }
    }

    // Game time and sound stand still until the window is back; false when the game ends
    // meanwhile.
    bool waitForForeground(Runtime& runtime) {
        Log::info("In the background: game time and sound paused");
        if (runtime.app().goingToBackground) {
            runtime.app().goingToBackground();
        }
        if (audio_) {
            audio_->setSuspended(true);
        }
        while (background_) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 250) && !handleEvent(event, runtime)) {
                return false;
            }
        }
        if (audio_) {
            audio_->setSuspended(false);
        }
        Log::info("Back in the foreground: game time and sound go on");
        // The time spent away is not game time.
        lastFrameStart_ = WallClock::now() - std::chrono::milliseconds(16);
        return true;
    }

    void redraw() {
        if (window_->metrics().pixelWidth > 0 && window_->metrics().pixelHeight > 0) {
            drawAndPresent();
        }
    }

    // Presenting does not wait for the drawing on every driver, and a driver left to queue
    // frames takes memory and cores without bound: a frame is drawn only once the one before
    // the last is done.
    void drawAndPresent() {
        desktop::WindowMetrics m = window_->metrics();
        inFlight_.beforeDrawing();
        renderer_->draw(lastFrame_, m.pixelWidth, m.pixelHeight);
        inFlight_.beforePresent();
        window_->present();
        inFlight_.afterPresent();
    }

    DesktopOptions options_;
    std::unique_ptr<desktop::SdlWindow> window_;
    std::unique_ptr<gles2::FrameRenderer> renderer_;
    std::unique_ptr<desktop::OpenAlAudio> audio_;
    desktop::SdlInput input_;
    desktop::GlFences fences_;
    desktop::FramesInFlight inFlight_;
    desktop::FramePacer pacer_;
    gles2::PrefetchPlanner prefetch_;
    gles2::FrameDrawList lastFrame_;
    std::unique_ptr<desktop::FrameStats> stats_;
    WallClock::time_point started_;
    WallClock::time_point lastFrameStart_;
    float step_ = kFirstStep;
    bool firstFrame_ = true;
    bool firstFramePresented_ = false;
    bool background_ = false;
};

} // namespace

std::unique_ptr<Backend> makeDesktopBackend(const DesktopOptions& options) {
    // Pictures come and go in blocks of megabytes (bands, textures in a software GL). The C
    // library would otherwise raise its threshold for mapping such blocks after the first is
    // freed and serve the next ones from heaps that seldom shrink: resident memory would grow
    // with every room. A fixed threshold gives each block back when it is freed.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    std::string whyNot;
    desktop::startupStep("opening the window");
    std::unique_ptr<desktop::SdlWindow> window = desktop::SdlWindow::open(options, whyNot);
    if (!window) {
        Log::warning("No window could be opened: " + whyNot);
        return nullptr;
    }
    desktop::startupStep("window and GL context open");
    if (!options.iconPath.empty()) {
        window->setIcon(options.iconPath);
    }
    std::unique_ptr<gles2::FrameRenderer> renderer =
        gles2::startFrameRenderer(window->gl(), whyNot);
    if (!renderer) {
        Log::warning("No window: " + whyNot);
        return nullptr;
    }
    desktop::startupStep("renderer ready (shaders, font)");
    Log::info("Window " + std::to_string(options.width) + "x" + std::to_string(options.height) +
              " on " + window->description());
    return std::make_unique<DesktopBackend>(options, std::move(window), std::move(renderer));
}

} // namespace engine
