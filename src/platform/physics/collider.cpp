/*
 * Finds where a world ray enters a box or quad fixed to a scene object, and registers both
 * collider components with their fields. Both intersect methods pass their dimensions to
 * intersectLocalBox, which maps the ray into the object's local frame and clips it there against
 * three pairs of parallel planes, so the box stays axis-aligned however the object is turned.
 * Nothing is cached: a query reads the transform and fields as they are at that moment.
 */
#include "platform/physics/collider.hpp"

#include "platform/scene/scene_object.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {
const EnumRegistration<MeshColliderShape> shapes("MeshColliderShape",
                                                 {{"Quad", MeshColliderShape::Quad},
                                                  {"Box", MeshColliderShape::Box}});

const ComponentRegistration<BoxCollider> boxRegistration("BoxCollider", [](auto& f) {
    f.add("center", &BoxCollider::center).add("size", &BoxCollider::size);
});

const ComponentRegistration<MeshCollider> meshRegistration("MeshCollider", [](auto& f) {
    f.add("shape", &MeshCollider::shape)
        .add("center", &MeshCollider::center)
        .add("size", &MeshCollider::size);
});

float axis(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
} // namespace

std::optional<float> intersectLocalBox(const SceneObject& object, Vec3 center, Vec3 size,
                                       const Ray& worldRay) {
    const Transform& t = object.transform();
    Vec3 direction = worldRay.direction.normalized();
    // The object's frame is an affine map of the world's, so a distance along the mapped ray is
    // still the world distance when the mapped direction is left unnormalised.
    Vec3 origin = t.inverseTransformPoint(worldRay.origin);
    // Subtracting two mapped points cancels the translation and keeps the scale. For a unit box on
    // an object at the origin with z scale 2, a ray from z = -5 along +z gets origin -2.5 and step
    // 0.5, so it enters at (-0.5 + 2.5) / 0.5 = 4 world units.
    Vec3 step = t.inverseTransformPoint(worldRay.origin + direction) - origin;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float half = std::fabs(axis(size, i)) * 0.5f;
        float low = axis(center, i) - half;
        float high = axis(center, i) + half;
        float o = axis(origin, i);
        float d = axis(step, i);
        // A ray parallel to this pair of planes either misses outright or leaves the range
        // unchanged; dividing by d is not possible here.
        if (d == 0) {
            if (o < low || o > high) {
                return std::nullopt;
            }
            continue;
        }
        float t0 = (low - o) / d;
        float t1 = (high - o) / d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside only while between all three pairs, hence the latest entry and
        // earliest exit. A flat axis gives t0 == t1, which still passes the test below.
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // A ray that starts inside (enter < 0) does not hit the shape from within.
    if (enter > exit || enter < 0) {
        return std::nullopt;
    }
    return enter;
}

std::optional<float> BoxCollider::intersect(const Ray& worldRay) const {
    return intersectLocalBox(object(), center, size, worldRay);
}

Vec3 BoxCollider::worldCenter() const {
    return object().transform().transformPoint(center);
}

std::optional<float> MeshCollider::intersect(const Ray& worldRay) const {
    Vec3 extent = shape == MeshColliderShape::Quad ? Vec3{size.x, size.y, 0} : size;
    return intersectLocalBox(object(), center, extent, worldRay);
}

Vec3 MeshCollider::worldCenter() const {
    return object().transform().transformPoint(center);
}

} // namespace engine
