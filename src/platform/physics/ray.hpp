#pragma once

#include "platform/math.hpp"

namespace engine {

// A half-line in world space. Casts normalise the direction themselves, so distances along a
// hit are always world units.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace engine
