#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

class Settings;

namespace engine {
class Slider;
class Toggle;
} // namespace engine

// The settings panel of the menu and of the HUD: a slider for the look sensitivity and a toggle
// for the look inversion, set from the holder when the panel starts, announcing every change on
// the bus (the scene binds the update operations to the widgets' change notifications). A second
// toggle, when content names one, chooses large subtitles.
class ChangeSettings : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> sensitivity;
    engine::Ref<engine::Toggle> inversion;
    engine::Ref<Settings> settings;
    // Optional, set by content: large subtitles on or off, kept in the settings file.
    engine::Ref<engine::Toggle> subtitleSize;
    // Optional, set by content: the hint switch, shown as the settings file keeps it (its change
    // goes to Settings.HintsChange).
    engine::Ref<engine::Toggle> hints;
    // Optional, set by content: the look by the phone's turns (bound to Settings), shown as the
    // settings file has it.
    engine::Ref<engine::Toggle> gyroLook;

    void updateSensitivity();
    void updateInversion();
    void updateSubtitleSize();

    void onFirstFrame() override;
};
