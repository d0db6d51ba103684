#pragma once

#include <cstdint>

namespace engine {

// Game time advances by the frame time; the fixed tick has its own step. The application clock
// is the time since start, which a window backend takes from the wall clock and the headless
// backend from the frames (so runs repeat exactly).
struct Clock {
    double time = 0;         // game time, seconds
    float deltaTime = 0;     // this frame's step, seconds
    std::uint64_t frame = 0; // frames begun so far; objects made before the first frame have 0
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    double applicationTime = 0;           // seconds since start
    bool applicationTimeFromHost = false; // a window backend sets applicationTime itself
};

} // namespace engine
