#pragma once

#include "platform/math.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class SceneObject;
class World;

// What scripted input aims at (click NAME, look-at NAME, tap-object NAME).

// Every object active in the hierarchy with that name, in tree order.
std::vector<SceneObject*> findActiveObjectsNamed(const World& world, std::string_view name);

// The first active object of that name that sits on a canvas and carries a widget or a pointer
// handler; nullptr when there is none.
SceneObject* widgetObjectByName(const World& world, std::string_view name, int screenWidth,
                                int screenHeight);

// The centre in screen pixels of that object (widgetObjectByName); nothing when there is none.
std::optional<Vec2> widgetCentreByName(const World& world, std::string_view name, int screenWidth,
                                       int screenHeight);

// The world point to aim at on an object: the centre of its first enabled collider (its own
// first, then its descendants'), or its position when it has none.
Vec3 aimPointOf(const SceneObject& object);

// The Euler angles (pitch, heading, roll 0; each in [0, 360)) that turn a viewer at `eye` to look
// at `target`. For a target straight above or below, heading 0.
Euler facingAngles(Vec3 eye, Vec3 target);

// Turns `viewer` (the object that looks around, e.g. the player) so that `camera`, on it or below
// it, looks straight at `target`, even when the camera sits off the viewer's pivot. Returns the
// viewer's new Euler angles (roll 0).
Euler turnToFace(SceneObject& viewer, const Camera& camera, Vec3 target);

} // namespace engine
