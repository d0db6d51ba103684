/*
 * Computes world poses on demand from local values by recursing up the parent chain. Nothing is
 * cached, so a moved parent shows in its descendants at the next read. The world setters convert
 * into the parent's space and store only local values.
 */
#include "platform/scene/transform.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
const Transform* parentOf(const SceneObject& object) {
    return object.parent() ? &object.parent()->transform() : nullptr;
}
} // namespace

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    localEuler_ = localRotation_.toEuler();
}

void Transform::setLocalEuler(Euler e) {
    localEuler_ = {wrapDegrees(e.pitch), wrapDegrees(e.heading), wrapDegrees(e.roll)};
    localRotation_ = Quat::fromEuler(localEuler_);
}

Vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    const Transform* parent = parentOf(owner_);
    localPosition_ = parent ? parent->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    const Transform* parent = parentOf(owner_);
    // World rotation is parent * local, so local is the inverse of parent * world.
    setLocalRotation(parent ? parent->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->lossyScale().scaled(localScale_) : localScale_;
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    setRotation(Quat::lookRotation(worldTarget - position(), worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), the point
    // (1, 0, 0) becomes (7, 0, 0). inverseTransformPoint undoes these steps in reverse order.
    Vec3 inParent = localRotation_.rotate(local.scaled(localScale_)) + localPosition_;
    const Transform* parent = parentOf(owner_);
    return parent ? parent->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* parent = parentOf(owner_);
    Vec3 inParent = parent ? parent->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
    // An axis with scale 0 has flattened its coordinate, which can't be recovered; it gives 0
    // instead of an infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

} // namespace engine
