#pragma once

#include "platform/math.hpp"
#include "platform/ui/rect_layout.hpp"

#include <stdexcept>
#include <string>
#include <vector>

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

// A control that a finger could meet now: an active control (button, toggle, slider, anything
// that takes the pointer) on a canvas whose rectangle reaches onto the screen.
struct TouchTarget {
    std::string name;
    ScreenRect rect;          // where it takes presses, in pixels from the bottom-left
    bool takesCentre = false; // a press at its centre reaches it (nothing lies over it there)
};

// Every such control, in tree order.
std::vector<TouchTarget> touchTargets(Runtime& runtime);

} // namespace engine
