#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Image;
class Text;
} // namespace engine

// A loading bar that fills with time, with its percentage text.
class LoadingBar : public engine::Behaviour {
public:
    float loadTime = 0;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Text> percent;

    void onFirstFrame() override;
    void tick() override;
};
