#include "platform/backends/web/web_backend.hpp"

#include "platform/backends/desktop/openal_audio.hpp"
#include "platform/backends/gles2/draw_list.hpp"
#include "platform/backends/gles2/frame_renderer.hpp"
#include "platform/backends/gles2/frame_screenshot.hpp"
#include "platform/backends/gles2/picture_prefetch.hpp"
#include "platform/backends/gles2/renderer_start.hpp"
#include "platform/backends/web/web_canvas.hpp"
#include "platform/backends/web/web_input.hpp"
#include "platform/backends/web/web_page.hpp"
#include "platform/content/file_arrival.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// A frame that took longer (a hitch, a tab that was away) still moves the game on by this much
// at most.
constexpr float kLongestStep = 0.1f;
constexpr float kFirstStep = 1.0f / 60.0f;
// Opening the browser's audio takes the page's thread for tens of milliseconds, and loading
// thread workers takes cores from the first room: both come once the first pictures are up, or
// after this many frames at the latest. Nothing is heard before a gesture anyway, and the sounds
// already playing start where the game has them.
constexpr int kFramesBeforeTheRest = 120;
// The page starts with the build's small pool of thread workers (the two picture decoders');
// these load once the room is up, for the sounds' decodes, scene loads and the rooms next door.
constexpr int kLaterThreadWorkers = 6;
// The first frame waits this long at most for its pictures (a slow network): then frames run,
// with the page's loading bar, and the room comes in when it is here.
constexpr double kLongestFirstWaitMs = 1000;

class WebBackend;
WebBackend* running = nullptr;

class WebBackend : public Backend {
public:
    WebBackend(const WebOptions& options, std::unique_ptr<web::WebCanvas> canvas,
               std::unique_ptr<gles2::FrameRenderer> renderer)
        : options_(options), canvas_(std::move(canvas)), renderer_(std::move(renderer)) {
        // The page's thread must not wait for a decode: a room shows its preview meanwhile.
        renderer_->textures().drawWithoutWaiting(&web::previewOf);
        running = this;
    }

    ~WebBackend() override {
        running = nullptr;
        setArrivalCheck({});
        setFileChangeHook({});
        emscripten_set_visibilitychange_callback_on_thread(nullptr, true, nullptr,
                                                           web::kOnMainThread);
        emscripten_set_blur_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                               nullptr, web::kOnMainThread);
        emscripten_set_focus_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                                nullptr, web::kOnMainThread);
        emscripten_set_resize_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                                 nullptr, web::kOnMainThread);
    }

    std::string platformName() const override { return "Web"; }

    void attach(Runtime& runtime) override {
        runtime.app().platformName = "Web";
        runtime_ = &runtime;
        runtime.app().openUrlHandler = [](const std::string& url) { return web::openPage(url); };
        runtime.clock().applicationTimeFromHost = true;
        // A player's page never waits for a scene being read on a worker: the switch comes at the
        // first frame after it is ready. A scripted run (fixed step) switches where the headless
        // runs do, so that its timings hold.
        runtime.scenes().setDeterministic(options_.fixedFrameStep > 0);
        input_ =
            std::make_unique<web::WebInput>(options_.canvas, canvas_->metrics(), runtime.input());
        web::onBackKey([this] { input_->tapKey("Back"); });
        setArrivalCheck(&web::fileArrived);
        std::string dataDir = persistentDataPathWithoutCreating();
        setFileChangeHook([dataDir](const std::string& path) {
            if (path.rfind(dataDir + "/", 0) == 0) {
                web::flushStorage(path, dataDir);
            }
        });
        emscripten_set_visibilitychange_callback_on_thread(this, true, &WebBackend::onVisibility,
                                                           web::kOnMainThread);
        emscripten_set_blur_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                               &WebBackend::onFocus, web::kOnMainThread);
        emscripten_set_focus_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                                &WebBackend::onFocus, web::kOnMainThread);
        updateScreenSize(runtime);
        started_ = emscripten_get_now();
        lastFrameStart_ = started_;
    }

    bool beginFrame(Runtime& runtime) override {
        answerWorkers();
        input_->beginFrame();
        if (canvas_->fit()) {
            Log::info("Drawing buffer " + canvas_->description());
        }
        updateScreenSize(runtime);
        double now = emscripten_get_now();
        float elapsed = static_cast<float>((now - lastFrameStart_) / 1000.0);
        lastFrameStart_ = now;
        step_ = options_.fixedFrameStep > 0 ? options_.fixedFrameStep
                : firstFrame_               ? kFirstStep
                                            : std::clamp(elapsed, 0.0f, kLongestStep);
        firstFrame_ = false;
        runtime.clock().applicationTime = (now - started_) / 1000.0;
        return true;
    }

    float frameStep() override { return step_; }

    void endFrame(Runtime& runtime) override {
        const web::CanvasMetrics& m = canvas_->metrics();
        lastFrame_ = gles2::collectFrame(runtime.world(), m.pixelWidth, m.pixelHeight);
        gles2::PrefetchPlanner::Plan plan =
            prefetch_.update(runtime.world(), runtime.resources(), lastFrame_.worldHidden);
        for (const std::string& path : plan.prefetch) {
            prefetchWanted_.push_back(path);
        }
        if (plan.keepChanged) {
            renderer_->textures().protect(prefetch_.keep());
        }
        // A picture next door decodes once its bytes are here; asking fetches it meanwhile,
        // after what the game waits for.
        std::erase_if(prefetchWanted_, [this](const std::string& path) {
            if (!web::fileArrivedOrExpect(path)) {
                return false;
            }
            renderer_->textures().prefetch(path);
            return true;
        });
        answerWorkers();
        renderer_->draw(lastFrame_, m.pixelWidth, m.pixelHeight);
        answerWorkers();
        // The browser shows the frame when this returns; the uploads' share of it (and the
        // eviction of unused textures) comes after the drawing.
        renderer_->uploadAhead();
        startTheRestOnceShown();
        answerWorkers();
        if (audio_) {
            audio_->sync(runtime.audio());
        }
        if (runtime.app().wantsDeviceOrientation != wantedOrientation_) {
            wantedOrientation_ = runtime.app().wantsDeviceOrientation;
            web::wantDeviceOrientation(wantedOrientation_);
        }
    }

    bool saveScreenshot(const std::string& path) override {
        const web::CanvasMetrics& m = canvas_->metrics();
        return gles2::saveFrameScreenshot(*renderer_, lastFrame_, m.pixelWidth, m.pixelHeight,
                                          path);
    }

    bool paused() const { return hidden_ || unfocused_; }

    // What the first frame will show is asked for as soon as the scene is there (its fetch and
    // decode then run while the page's thread finishes setting up). True when all of it is up,
    // whole or as its preview.
    bool askForFirstPictures(Runtime& runtime) {
        const web::CanvasMetrics& m = canvas_->metrics();
        bool up = true;
        for (const PictureRef& picture :
             gles2::collectFrame(runtime.world(), m.pixelWidth, m.pixelHeight).pictures()) {
            up = renderer_->textures().acquire(*picture) != nullptr && up;
        }
        return up;
    }

    // As on the desktop, where the first frame waits for its pictures, the first frame shows
    // them: until they are up no frame runs, rather than frames of the interface over black,
    // each a whole frame's work of the page's thread while the room is decoded.
    bool waitsForFirstPictures(Runtime& runtime) {
        if (!waitingForFirst_) {
            return false;
        }
        answerWorkers();
        if (!askForFirstPictures(runtime)) {
            renderer_->textures().uploadPending(std::chrono::microseconds(0));
            waitingForFirst_ = !askForFirstPictures(runtime);
        } else {
            waitingForFirst_ = false;
        }
        if (emscripten_get_now() - started_ > kLongestFirstWaitMs) {
            waitingForFirst_ = false;
        }
        return waitingForFirst_;
    }

private:
    // A worker thread's file read (a picture or sound being decoded, a scene being read) is
    // carried out on the page's thread, which takes it between frames; a read or two a frame made
    // a preview's decode take several frames. Taken at a few points of the frame too, it costs
    // nothing when none waits.
    static void answerWorkers() { emscripten_main_thread_process_queued_calls(); }

    void startTheRestOnceShown() {
        if (restStarted_) {
            return;
        }
        if (!renderer_->textures().allNeededShown() &&
            ++framesBeforeTheRest_ < kFramesBeforeTheRest) {
            return;
        }
        restStarted_ = true;
        web::addThreadWorkers(kLaterThreadWorkers);
        if (!options_.sound) {
            return;
        }
        audio_ = desktop::OpenAlAudio::open();
        web::unlockAudioOnFirstGesture();
        if (audio_ && wasPaused_) {
            audio_->setSuspended(true);
        }
    }

    void updateScreenSize(Runtime& runtime) {
        const web::CanvasMetrics& m = canvas_->metrics();
        if (m.pixelWidth > 0 && m.pixelHeight > 0) {
            runtime.input().screenWidth = m.pixelWidth;
            runtime.input().screenHeight = m.pixelHeight;
        }
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto& backend = *static_cast<WebBackend*>(self);
        backend.hidden_ = event->hidden;
        backend.pauseChanged();
        return EM_FALSE;
    }

    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* self) {
        auto& backend = *static_cast<WebBackend*>(self);
        backend.unfocused_ = type == EMSCRIPTEN_EVENT_BLUR;
        backend.pauseChanged();
        return EM_FALSE;
    }

    // Game time and sound stand still while the page is away; held fingers are lifted, since
    // their release would never come.
    void pauseChanged() {
        if (paused() == wasPaused_) {
            return;
        }
        wasPaused_ = paused();
        if (wasPaused_) {
            input_->releaseAll();
            Log::info("In the background: game time and sound paused");
            // A page in the background may be closed without another word: keep what waits.
            if (runtime_ != nullptr && runtime_->app().goingToBackground) {
                runtime_->app().goingToBackground();
            }
        } else {
            Log::info("Back in the foreground: game time and sound go on");
            // The time spent away is not game time.
            lastFrameStart_ = emscripten_get_now() - 1000.0 * kFirstStep;
        }
        if (audio_) {
            audio_->setSuspended(wasPaused_);
        }
    }

    WebOptions options_;
    Runtime* runtime_ = nullptr;
    std::unique_ptr<web::WebCanvas> canvas_;
    std::unique_ptr<gles2::FrameRenderer> renderer_;
    std::unique_ptr<desktop::OpenAlAudio> audio_;
    std::unique_ptr<web::WebInput> input_;
    gles2::PrefetchPlanner prefetch_;
    std::vector<std::string> prefetchWanted_;
    gles2::FrameDrawList lastFrame_;
    double started_ = 0;
    double lastFrameStart_ = 0;
    float step_ = kFirstStep;
    bool firstFrame_ = true;
    bool waitingForFirst_ = true;
    bool hidden_ = false;
    bool unfocused_ = false;
    bool wasPaused_ = false;
    bool wantedOrientation_ = false;
    bool restStarted_ = false;
    int framesBeforeTheRest_ = 0;
};

} // namespace

std::unique_ptr<Backend> makeWebBackend(const WebOptions& options) {
    std::string whyNot;
    std::unique_ptr<web::WebCanvas> canvas = web::WebCanvas::open(
        options.canvas, options.maxPixelRatio, options.maxDrawingPixels, whyNot);
    if (!canvas) {
        Log::warning("No drawing: " + whyNot);
        return nullptr;
    }
    std::unique_ptr<gles2::FrameRenderer> renderer =
        gles2::startFrameRenderer(canvas->gl(), whyNot);
    if (!renderer) {
        Log::warning("No drawing: " + whyNot);
        return nullptr;
    }
    Log::info("Canvas " + canvas->description());
    return std::make_unique<WebBackend>(options, std::move(canvas), std::move(renderer));
}

bool webGamePaused() {
    return running && running->paused();
}

void webAskForFirstPictures(Runtime& runtime) {
    if (running) {
        running->askForFirstPictures(runtime);
    }
}

bool webWaitsForFirstPictures(Runtime& runtime) {
    return running && running->waitsForFirstPictures(runtime);
}

} // namespace engine
