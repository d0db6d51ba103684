#pragma once

#include "platform/math.hpp"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. Local Euler angles are
// kept as they were last set (wrapped into [0, 360)), so that a value written is read back as is;
// rotations set any other way are read back from the quaternion.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }

    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);

    Euler localEuler() const { return localEuler_; }
    void setLocalEuler(Euler e);

    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Euler euler() const { return rotation().toEuler(); }
    void setEuler(Euler world) { setRotation(Quat::fromEuler(world)); }
    // The scale of the whole chain of parents, ignoring their rotations.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation().rotate(kForward); }
    Vec3 up() const { return rotation().rotate(kUp); }
    Vec3 right() const { return rotation().rotate(kRight); }

    // Turns the forward axis towards a world point, keeping the world up as up.
    void lookAt(Vec3 worldTarget, Vec3 worldUp = kUp);

    // World from local, and the reverse, for points.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Euler localEuler_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
