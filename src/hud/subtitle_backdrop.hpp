#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Text;
}

// The soft dark band behind the dialog line, so that the line reads on a bright wall as well as a
// dark one: shown while the line shows, and the line's size follows the subtitle size setting.
// It sits on an image drawn just before the line.
class SubtitleBackdrop : public engine::Behaviour {
public:
    engine::Ref<engine::Text> line;
    int normalSize = 30;
    int largeSize = 40;
    // The band's height for each size, canvas units.
    float normalHeight = 110;
    float largeHeight = 150;

    void lateTick() override;
};
