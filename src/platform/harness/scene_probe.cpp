#include "platform/harness/scene_probe.hpp"

#include "platform/harness/targets.hpp"
#include "platform/physics/camera.hpp"
#include "platform/runtime.hpp"

namespace engine {

namespace {

SceneObject& activeObject(Runtime& runtime, const std::string& name) {
    std::vector<SceneObject*> found = findActiveObjectsNamed(runtime.world(), name);
    if (found.empty()) {
        throw ScriptTargetError("no active object is named '" + name + "'");
    }
    return *found.front();
}

Camera& requireGameCamera(Runtime& runtime, const std::string& purpose) {
    Camera* camera = gameCamera(runtime.world());
    if (!camera) {
        throw ScriptTargetError("no game camera (an enabled camera off the interface layer) " +
                                purpose);
    }
    return *camera;
}

} // namespace

Vec2 widgetCentre(Runtime& runtime, const std::string& name) {
    activeObject(runtime, name);
    const InputState& input = runtime.input();
    std::optional<Vec2> centre =
        widgetCentreByName(runtime.world(), name, input.screenWidth, input.screenHeight);
    if (!centre) {
        throw ScriptTargetError("'" + name + "' is not an interface widget on a canvas");
    }
    return *centre;
}

void lookAtObject(Runtime& runtime, const std::string& name) {
    SceneObject& target = activeObject(runtime, name);
    SceneObject& holder = requireGameCamera(runtime, "to turn towards '" + name + "'").object();
    Euler facing = facingAngles(holder.transform().position(), aimPointOf(target));
    // A root keeps its angles exactly as set, so that the state dump reads back what was aimed.
    if (holder.parent() == nullptr) {
        holder.transform().setLocalEuler(facing);
    } else {
        holder.transform().setEuler(facing);
    }
}

Vec2 objectScreenPoint(Runtime& runtime, const std::string& name) {
    SceneObject& target = activeObject(runtime, name);
    Camera& camera = requireGameCamera(runtime, "to see '" + name + "'");
    const InputState& input = runtime.input();
    Vec3 seen =
        camera.worldToScreenPoint(aimPointOf(target), input.screenWidth, input.screenHeight);
    if (seen.z <= 0) {
        throw ScriptTargetError("'" + name + "' is behind the game camera");
    }
    return {seen.x, seen.y};
}

} // namespace engine
