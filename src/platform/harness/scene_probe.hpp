#pragma once

#include "platform/math.hpp"

#include <stdexcept>
#include <string>

namespace engine {

class Runtime;

// A scripted command whose target cannot be used (no active object of that name, no widget on
// it, no game camera). The message says which.
class ScriptTargetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The screen point (pixels, origin bottom-left) of the centre of the named active widget.
Vec2 widgetCentre(Runtime& runtime, const std::string& name);

// Turns the object that holds the game camera (engine::gameCamera) so that its forward axis
// points at the named active object's collider centre, or at its position when it has none.
void lookAtObject(Runtime& runtime, const std::string& name);

// The screen point where the game camera sees the named active object's collider centre (or its
// position); fails when that point is behind the camera.
Vec2 objectScreenPoint(Runtime& runtime, const std::string& name);

} // namespace engine
