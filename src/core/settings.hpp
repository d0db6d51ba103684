#pragma once

#include "platform/scene/behaviour.hpp"

namespace engine {
class World;
}

// The look settings and the hint switch, on an object tagged "SettingsValues" that outlives scene
// loads. They start from the settings file and follow the settings panels (the look through
// announcements on the bus, the hints through a direct call), writing each change back to the file
// so that the next start keeps it.
class Settings : public engine::Behaviour {
public:
    static constexpr char kTag[] = "SettingsValues";

    bool inversion = false;
    float sensitivity = 0;
    // Whether a stuck player hears a hint line after a while (IdleHint); on by default.
    bool hints = true;

    bool inversion1() const { return inversion; }
    float sensitivity1() const { return sensitivity; }

    void SensitivityChange(float value);
    void InversionChange(bool value);
    // Bound to the settings panels' hint toggle.
    void HintsChange(bool value);
    // Bound to the settings panels' gyroscope toggle: written to the settings file, which the
    // viewer reads (the menu's holder and the game's may both be alive).
    void GyroLookChange(bool value);

    void onCreate() override;
    void onDestroy() override;

    // The holder on the first active object tagged "SettingsValues"; nullptr when there is none.
    static Settings* Find(engine::World& world);
};
