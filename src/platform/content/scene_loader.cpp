#include "platform/content/scene_loader.hpp"

#include "platform/content/content_error.hpp"
#include "platform/content/named_resources.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/failure.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace engine {

struct SceneLoader::Pending {
    std::string name;
    std::shared_ptr<AsyncSceneLoad> progress;
    std::future<JsonRef> prepared;
};

SceneLoader::SceneLoader(Runtime& runtime) : runtime_(runtime) {}

SceneLoader::~SceneLoader() {
    if (pending_ && pending_->prepared.valid()) {
        pending_->prepared.wait();
    }
}

void SceneLoader::load(const std::string& name) {
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    if (!framesRunning) {
        applyPending();
    }
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::loadAsync(const std::string& name) {
    auto progress = std::make_shared<AsyncSceneLoad>();
    progress->sceneName = name;
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->progress = progress;
    if (deterministic_) {
        // The switch waits for the scene anyway, so it is read there, on this thread: in the
        // browser a thread handed to a worker that is still loading starts only once the page's
        // thread is free, and a switch waiting for it would wait for ever.
        return progress;
    }
    ResourceStore& resources = runtime_.resources();
    // Reading and parsing the scene and the files it names is the slow part; it needs nothing
    // of the running frame, so the switch only builds objects from what is cached.
    pending_->prepared = std::async(std::launch::async, [&resources, name, progress] {
        JsonRef scene = resources.loadScene(name);
        if (scene) {
            preloadScene(resources, *scene);
        }
        progress->progress = 0.9f;
        return scene;
    });
    return progress;
}

void SceneLoader::loadNow(const std::string& name) {
    switchTo(name);
}

void SceneLoader::applyPending() {
    if (!pending_) {
        return;
    }
    if (pending_->prepared.valid() &&
        pending_->prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    std::unique_ptr<Pending> pending = std::move(pending_);
    JsonRef prepared;
    if (pending->prepared.valid()) {
        try {
            prepared = pending->prepared.get();
        } catch (...) {
            reportFailure("loading scene " + pending->name, std::current_exception());
            return;
        }
    }
    runGuarded("loading scene " + pending->name, [&] { switchTo(pending->name, prepared); });
    if (pending->progress) {
        pending->progress->progress = 1.0f;
        pending->progress->done = true;
    }
}

void SceneLoader::switchTo(const std::string& name, JsonRef scene) {
    if (!scene) {
        scene = runtime_.resources().loadScene(name);
    }
    if (!scene) {
        throw ContentError("no scene named '" + name + "' (looked for " +
                           runtime_.resources().scenePath(name) + ")");
    }
    runtime_.world().destroyUnkeptRoots();
    active_ = name;
    Log::info("Scene loaded: " + name);
    buildScene(runtime_, *scene, runtime_.resources().scenePath(name));
}

} // namespace engine
