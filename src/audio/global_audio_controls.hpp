#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class Slider;
}

// The volume sliders of a settings panel: they set the music of the scene they are in (the
// menu's own music in the menu, the run-wide audio manager's in the game) and the effects, and
// keep both in the settings file. The run-wide manager is made at run time, so no scene can name
// its object in a binding; sliders bind to the two operations here, which pass their 0..1 value on.
class GlobalAudioControls : public engine::Behaviour {
public:
    // Optional: set to the stored volumes on the first frame, so the panel shows them.
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;

    void onFirstFrame() override;

    void SetMusicVolume(float newVolume);
    void SetSfxVolume(float newVolume);
};
