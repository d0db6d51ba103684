#pragma once

#include "platform/sequence/sequence.hpp"

#include <functional>

namespace engine {
class Behaviour;
}

// The darkness fade that a room's arrival and the darkness overlay share. Each step adds the frame
// time to `elapsed`, waits for the next frame and sets the darkness to
// from + (to - from) * elapsed / duration, until `elapsed` reaches `duration`. The value is not
// clamped: the last step may pass `to` by one frame's share, as the fade intends. `elapsed` is the
// fading behaviour's own field, so that content and tests see how far the fade is.
engine::Sequence fadeDarkness(const engine::Behaviour& clock, float& elapsed, float duration,
                              float from, float to, std::function<void(float)> setDarkness);
