#pragma once

#include "platform/math.hpp"

#include <string>
#include <vector>

namespace engine {

// One key of a motion channel: the value the channel has `time` seconds after the motion began.
struct MotionKey {
    float time = 0;
    Vec3 value{}; // a local position, or local Euler angles (pitch, heading, roll) in degrees
};

// A short keyframed movement of an object's own transform, started by an animator parameter.
// Each channel is linear between its keys, holds its first key before it and its last key after
// it. Euler keys are interpolated as written (no wrapping), so a shake from -3 to 3 degrees
// passes through 0 rather than around the circle.
struct Motion {
    std::string name;
    // The boolean parameter that starts the motion, and the value it must change to. An empty
    // parameter starts the motion whenever the animator is enabled.
    std::string parameter;
    bool when = true;
    bool loop = false;
    // Relative keys add to the pose the object had when the motion started (a shake, a sway);
    // absolute keys set the local pose outright (a camera move to a fixed view).
    bool relative = false;
    std::vector<MotionKey> position; // empty: the motion leaves the position alone
    std::vector<MotionKey> rotation; // empty: the motion leaves the rotation alone

    // The time of the last key of either channel.
    float duration() const;
};

// The channel's value at `time` seconds (already wrapped for loops); `keys` must not be empty.
Vec3 sampleKeys(const std::vector<MotionKey>& keys, float time);

} // namespace engine
