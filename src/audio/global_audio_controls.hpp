#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Slider;
}

// Puts the run-wide audio manager's volumes within reach of a scene's settings panel: that
// manager is made at run time, so no scene can name its object in a binding. Sliders bind to
// the two operations here, which pass their 0..1 value on.
class GlobalAudioControls : public engine::Behaviour {
public:
    // Optional: set to the current volumes on the first frame, so the panel shows them.
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;

    void onFirstFrame() override;

    void SetMusicVolume(float newVolume);
    void SetSfxVolume(float newVolume);
};
