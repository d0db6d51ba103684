/*
 * Builds, publishes and tears down the single engine runtime, and passes frames on to the frame
 * loop. The constructor publishes the instance that current() returns, and the destructor
 * withdraws it only after the world's objects are gone.
 */
#include "platform/runtime.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/scene/frame_loop.hpp"

#include <stdexcept>

namespace engine {

namespace {
Runtime* currentRuntime = nullptr;
}

bool AppServices::openUrl(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        Log::warning("Refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    if (!openUrlHandler) {
        Log::info("Open URL: " + url);
        return false;
    }
    return openUrlHandler(url);
}

Runtime::Runtime(RuntimeOptions options)
    : random_(options.seed), resources_(std::make_unique<ResourceStore>(options.contentRoot)),
      scenes_(std::make_unique<SceneLoader>(*this)), audio_(std::make_unique<AudioSystem>()) {
    // Throwing here leaves the first runtime published, since the destructor does not run for an
    // object whose constructor failed.
    if (currentRuntime) {
        throw std::logic_error("only one engine runtime can exist at a time");
    }
    currentRuntime = this;
}

Runtime::~Runtime() {
    // Objects go first, while every service they may call in onDestroy still exists.
    world_.destroyAll();
    scheduler_.clear();
    currentRuntime = nullptr;
}

Runtime& Runtime::current() {
    if (!currentRuntime) {
        throw std::logic_error("no engine runtime is running; create an engine::Runtime first");
    }
    return *currentRuntime;
}

bool Runtime::exists() {
    return currentRuntime != nullptr;
}

void Runtime::runFrame(float deltaTime) {
    scenes_->framesRunning = true;
    // The qualifier is needed because the member function of the same name hides the free one.
    engine::runFrame(*this, deltaTime);
}

} // namespace engine
