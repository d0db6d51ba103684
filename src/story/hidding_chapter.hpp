#pragma once

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

namespace engine {
class Text;
}

// A chapter title that fades in over three seconds from its first frame, then out over three.
class HiddingChapter : public engine::Behaviour {
public:
    // The text of this object, found on the first frame.
    engine::Ref<engine::Text> sr;
    // Declared for content; nothing reads them.
    engine::Color color1;
    engine::Color color2;
    float maxLight = 1;

    void onFirstFrame() override;
    engine::Sequence FadeTextToFullAlpha(float t, engine::Ref<engine::Text> i);
    engine::Sequence FadeTextToZeroAlpha(float t, engine::Ref<engine::Text> i);
};
