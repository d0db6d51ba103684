#include "platform/math.hpp"

namespace engine {

Euler Quat::toEuler() const {
    // Columns of the rotation: where the local axes point.
    Vec3 f = rotate(kForward);
    Vec3 u = rotate(kUp);
    Vec3 r = rotate(kRight);
    float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch) * kRadToDeg;
    float heading = 0;
    float roll = 0;
    if (std::abs(sinPitch) < 0.9999f) {
        heading = std::atan2(f.x, f.z) * kRadToDeg;
        // Roll is the turn of the up axis about forward, against the unrolled up.
        roll = std::atan2(r.y, u.y) * kRadToDeg;
    } else {
        // Looking straight up or down: fold all turning into the heading.
        heading = std::atan2(-r.z, r.x) * kRadToDeg;
    }
    return {wrapDegrees(pitch), wrapDegrees(heading), wrapDegrees(roll)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() == 0) {
        return {};
    }
    float heading = std::atan2(f.x, f.z) * kRadToDeg;
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * kRadToDeg;
    Quat base = fromEuler({pitch, heading, 0});
    // Roll so that the up axis lies as close to `up` as the forward axis allows.
    Vec3 wantedUp = up - f * dot(up, f);
    if (wantedUp.length() < 1e-6f) {
        return base;
    }
    Vec3 baseUp = base.rotate(kUp);
    float roll = std::atan2(dot(cross(baseUp, wantedUp.normalized()), f),
                            dot(baseUp, wantedUp.normalized())) *
                 kRadToDeg;
    return fromEuler({pitch, heading, roll});
}

} // namespace engine
