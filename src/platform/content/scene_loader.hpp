#pragma once

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <string>

namespace engine {

class Runtime;

// The progress of an asynchronous scene load; `done` turns true in the frame in which the new
// scene has replaced the old one.
struct AsyncSceneLoad {
    std::string sceneName;
    std::atomic<bool> done{false};
    std::atomic<float> progress{0};
};

// Loads scenes by name. A switch destroys every root that is not kept across loads and builds
// the new scene's objects; it always happens at the frame's destruction point, never in the
// middle of a tick. Asynchronous loads read and parse the scene on a worker thread; with
// `deterministic` set (the headless and scripted runs) the switch comes at the first
// destruction point after the request, so that runs repeat exactly, and the scene is read
// there on the caller's thread (no frame ever waits for another thread).
class SceneLoader {
public:
    explicit SceneLoader(Runtime& runtime);
    ~SceneLoader();

    // Switches at the end of the current frame (at once when called between frames).
    void load(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(const std::string& name);
    // Switches now: for start-up, before the first frame.
    void loadNow(const std::string& name);

    const std::string& activeScene() const { return active_; }
    void setDeterministic(bool deterministic) { deterministic_ = deterministic; }

    // Called by the frame loop at its destruction point.
    void applyPending();
    bool framesRunning = false;

private:
    struct Pending;
    // Builds the scene from `scene` (read on the loading thread) or, without one, reads it here.
    void switchTo(const std::string& name, std::shared_ptr<const nlohmann::json> scene = nullptr);

    Runtime& runtime_;
    std::string active_;
    std::unique_ptr<Pending> pending_;
    bool deterministic_ = true;
};

} // namespace engine
