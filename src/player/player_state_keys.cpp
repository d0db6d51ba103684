// The player view's keys of the state dump: the control flag and where the view looks.

#include "platform/scene/scene_object.hpp"
#include "platform/state_dump.hpp"
#include "player/player_manager.hpp"

#include <cmath>

namespace {

// Rounded to thousandths, with a value that rounds to 360 read as 0, so that a dump shows 0
// rather than 359.99999 for a view turned back to the start.
double dumpedAngle(float degrees) {
    double rounded = std::round(static_cast<double>(degrees) * 1000.0) / 1000.0;
    if (rounded >= 360.0) {
        rounded -= 360.0;
    }
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0"
}

const engine::StateKeys controlKey("control", [](engine::Runtime&) -> nlohmann::json {
    engine::Ref<PlayerManager> viewer = PlayerManager::Instance();
    return viewer ? nlohmann::json(viewer->isAlive1()) : nlohmann::json(nullptr);
});

const engine::StateKeys viewKey("view", [](engine::Runtime&) -> nlohmann::json {
    engine::Ref<PlayerManager> viewer = PlayerManager::Instance();
    if (!viewer) {
        return nullptr;
    }
    const engine::Euler angles = viewer->object().transform().euler();
    return {{"pitch", dumpedAngle(angles.pitch)},
            {"yaw", dumpedAngle(angles.heading)},
            {"roll", dumpedAngle(angles.roll)}};
});

} // namespace
