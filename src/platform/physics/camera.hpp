#pragma once

#include "platform/math.hpp"
#include "platform/physics/ray.hpp"
#include "platform/scene/component.hpp"

namespace engine {

class SceneObject;
class World;

// A perspective view from its object's world transform: it looks along transform().forward()
// with transform().up() as up. Screen points are pixels with the origin at the bottom-left and y
// up, as the input state reports them.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    // Cameras with a lower depth are drawn first.
    int depth = 0;

    // The ray from the camera's position through a screen point of a screen of that size.
    Ray screenPointToRay(Vec2 pixels, int screenWidth, int screenHeight) const;
    // The same for the current screen size of the input state.
    Ray screenPointToRay(Vec2 pixels) const;

    // Where a world point is seen: x, y in pixels (origin bottom-left); z is the distance in
    // front of the camera along its forward axis, negative for a point behind it.
    Vec3 worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
};

// The first camera on the object or any of its descendants (the object itself first), active or
// not; nullptr when there is none.
Camera* firstCameraIn(const SceneObject& object);

// The camera that shows the game world, the one drawn and the one scripted input aims through:
// of the enabled cameras active in the hierarchy and off the interface layer, the one with the
// lowest depth (the first in tree order among equals); nullptr when there is none.
Camera* gameCamera(const World& world);

} // namespace engine
