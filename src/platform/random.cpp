#include "platform/random.hpp"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Drawn from the raw bits so that every standard library gives the same sequence.
    std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(engine_() % span);
}

float Random::range(float minInclusive, float maxInclusive) {
    double unit = static_cast<double>(engine_() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace engine
