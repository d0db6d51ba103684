/*
 * Answers questions about named objects for a run that has neither widgets nor a game camera, so
 * each probe ends in a ScriptTargetError.
 */
#include "platform/backends/headless/scene_probe.hpp"

#include "platform/runtime.hpp"

namespace engine {

namespace {
SceneObject& activeObject(Runtime& runtime, const std::string& name) {
    SceneObject* object = runtime.world().findByName(name);
    if (!object) {
        throw ScriptTargetError("no active object is named '" + name + "'");
    }
    return *object;
}
} // namespace

Vec2 widgetCentre(Runtime& runtime, const std::string& name) {
    // Called only for its throw: a name that matches nothing is reported as such, ahead of the
    // missing widget.
    activeObject(runtime, name);
    throw ScriptTargetError("'" + name + "' has no interface widget");
}

void lookAtObject(Runtime& runtime, const std::string& name) {
    activeObject(runtime, name);
    throw ScriptTargetError("no game camera to turn");
}

Vec2 objectScreenPoint(Runtime& runtime, const std::string& name) {
    activeObject(runtime, name);
    throw ScriptTargetError("no game camera to see '" + name + "'");
}

} // namespace engine
