#pragma once

#include "platform/handle.hpp"
#include "platform/sequence/sequence.hpp"

namespace engine {
class Behaviour;
class Text;
} // namespace engine

// The title fades that the story script and the chapter title share. Each frame moves the
// text's alpha by (frame time / seconds), keeping its red, green and blue; the alpha is not
// clamped, so the last step may pass 1 (or 0) by one frame's share.

// From alpha 0 until the alpha has reached 1.
engine::Sequence raiseTextAlpha(const engine::Behaviour& clock, engine::Ref<engine::Text> text,
                                float seconds);
// From alpha 1 until the alpha has reached 0.
engine::Sequence lowerTextAlpha(const engine::Behaviour& clock, engine::Ref<engine::Text> text,
                                float seconds);
