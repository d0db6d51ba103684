#pragma once

#include "platform/content/field.hpp"
#include "platform/math.hpp"
#include "platform/physics/ray.hpp"
#include "platform/scene/component.hpp"

#include <optional>

namespace engine {

// A shape that world ray casts hit. The component's enabled flag switches it: a disabled
// collider, or one on an object inactive in the hierarchy, is not hit. Shapes live in the
// object's local frame and follow its world position, rotation and scale.
class Collider : public Component {
public:
    // The distance along the ray (world units, direction taken as normalised) at which it first
    // enters the shape, or nothing. A ray that starts inside the shape does not hit it, so a
    // viewer standing inside a large collider still sees what lies beyond.
    virtual std::optional<float> intersect(const Ray& worldRay) const = 0;
    // The shape's centre in world space (where the harness aims to tap the object).
    virtual Vec3 worldCenter() const = 0;
};

// A box: `center` and `size` in the object's local frame. A size of zero on one axis makes a flat
// rectangle, which is hit from either side.
class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    std::optional<float> intersect(const Ray& worldRay) const override;
    Vec3 worldCenter() const override;
};

// The collider of a built-in mesh, for content that gives a shape by its mesh: a Quad is the unit
// quad in the local x-y plane (as a MeshRenderer or SpriteRenderer draws it), a Box the unit cube,
// each scaled by `size` and moved by `center`. A quad ignores size.z.
enum class MeshColliderShape { Quad, Box };

class MeshCollider : public Collider {
public:
    MeshColliderShape shape = MeshColliderShape::Quad;
    Vec3 center;
    Vec3 size{1, 1, 1};

    std::optional<float> intersect(const Ray& worldRay) const override;
    Vec3 worldCenter() const override;
};

// The distance at which a world ray enters a box given in an object's local frame (see
// Collider::intersect), for shapes built on boxes.
std::optional<float> intersectLocalBox(const SceneObject& object, Vec3 center, Vec3 size,
                                       const Ray& worldRay);

} // namespace engine
