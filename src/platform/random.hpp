#pragma once

#include "platform/math.hpp"

#include <cstdint>
#include <random>

namespace engine {

// Seedable random numbers; the same seed gives the same run.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }

    // A whole number in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included.
    float range(float minInclusive, float maxInclusive);
    // A point inside the unit sphere, uniformly distributed.
    Vec3 insideUnitSphere();

private:
    std::mt19937_64 engine_;
};

} // namespace engine
