// The engine's own keys of the state dump: which scene runs, how far the run has come, and how
// many failure lines the log has received.

#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"

#include <cmath>

namespace {

const engine::StateKeys sceneKey("scene", [](engine::Runtime& runtime) -> nlohmann::json {
    const std::string& scene = runtime.scenes().activeScene();
    return scene.empty() ? nlohmann::json() : nlohmann::json(scene);
});

// Rounded to microseconds: a frame step summed in floats would otherwise show as 1.0000000800.
const engine::StateKeys timeKey("time", [](engine::Runtime& runtime) -> nlohmann::json {
    return std::round(runtime.clock().time * 1e6) / 1e6;
});

const engine::StateKeys frameKey("frame", [](engine::Runtime& runtime) -> nlohmann::json {
    return runtime.clock().frame;
});

const engine::StateKeys errorsKey("errors", [](engine::Runtime&) -> nlohmann::json {
    return engine::Log::errorCount();
});

} // namespace
