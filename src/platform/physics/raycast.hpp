#pragma once

#include "platform/math.hpp"
#include "platform/physics/ray.hpp"

#include <limits>
#include <optional>

namespace engine {

class Collider;
class SceneObject;
class World;

// The nearest collider a ray met. The pointers are valid for the rest of the frame (destruction
// waits for the frame's end); keep a Ref when holding on to them longer.
struct RaycastHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point;
};

// Casts a ray against every enabled collider on an object active in the hierarchy (and not
// queued for destruction); returns the nearest hit within maxDistance, or nothing. Ties go to
// the collider found first in tree order.
std::optional<RaycastHit> raycast(const World& world, Ray ray,
                                  float maxDistance = std::numeric_limits<float>::infinity());

} // namespace engine
