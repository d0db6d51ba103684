#pragma once

#include "platform/input/input_state.hpp"
#include "platform/random.hpp"
#include "platform/scene/clock.hpp"
#include "platform/scene/world.hpp"
#include "platform/sequence/scheduler.hpp"
#include "platform/services.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioSystem;
class ResourceStore;
class SceneLoader;

// What the game asks of its host application: the platform's name, quitting, opening a web page.
struct AppServices {
    std::string platformName = "Headless";
    bool quitRequested = false;
    // Set by a window backend; without one, opening a page is only logged.
    std::function<bool(const std::string& url)> openUrlHandler;
    // Run by a backend as the game goes to the background, where the system may end it unasked.
    std::function<void()> goingToBackground;
    // The game follows the device's orientation (a setting): a host that must ask the player's
    // leave to read the sensor asks at the next gesture.
    bool wantsDeviceOrientation = false;

    void quit() { quitRequested = true; }
    // Opens an http or https address in the system browser; anything else is refused with a
    // warning, since content must not be able to launch other programs.
    bool openUrl(const std::string& url);
};

struct RuntimeOptions {
    std::string contentRoot = "content";
    std::uint64_t seed = 0;
};

// One running instance of the engine: the object store, the clock, the sequences, input, random
// numbers, content and scene loading. There is one at a time; game code reaches it through its
// components (Component::runtime) and the statics below.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    World& world() { return world_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }
    InputState& input() { return input_; }
    AppServices& app() { return app_; }
    ResourceStore& resources() { return *resources_; }
    SceneLoader& scenes() { return *scenes_; }
    // The global listener and the live audio sources (platform/audio/audio_system.hpp).
    AudioSystem& audio() { return *audio_; }
    // The game-wide services and per-run values (platform/services.hpp).
    Services& services() { return services_; }

    // Runs one frame of `deltaTime` seconds: the whole frame order lives in FrameLoop.
    void runFrame(float deltaTime);

private:
    Clock clock_;
    Scheduler scheduler_{clock_};
    Random random_;
    InputState input_;
    AppServices app_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<SceneLoader> scenes_;
    std::unique_ptr<AudioSystem> audio_;
    Services services_;
    // Declared last: its objects' onDestroy may still use the services above.
    World world_{*this};
};

} // namespace engine
