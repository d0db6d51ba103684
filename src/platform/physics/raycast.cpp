/*
 * Finds the nearest enabled collider along a ray by asking each candidate for its entry distance
 * and keeping the smallest.
 */
#include "platform/physics/raycast.hpp"

#include "platform/physics/collider.hpp"
#include "platform/scene/world.hpp"

namespace engine {

std::optional<RaycastHit> raycast(const World& world, Ray ray, float maxDistance) {
    // With a unit direction, pointAt turns a collider's world-unit distance into the point on its
    // surface. A zero direction leads nowhere, so it is turned away before the scene is searched.
    ray.direction = ray.direction.normalized();
    if (ray.direction == Vec3{}) {
        return std::nullopt;
    }
    std::optional<RaycastHit> nearest;
    // findComponents sees only objects active in the hierarchy and not queued for destruction.
    for (Collider* collider : world.findComponents<Collider>()) {
        if (!collider->enabled()) {
            continue;
        }
        std::optional<float> distance = collider->intersect(ray);
        if (!distance || *distance > maxDistance) {
            continue;
        }
        if (!nearest || *distance < nearest->distance) {
            nearest = RaycastHit{&collider->object(), collider, *distance, ray.pointAt(*distance)};
        }
    }
    return nearest;
}

} // namespace engine
