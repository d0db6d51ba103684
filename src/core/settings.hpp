#pragma once

#include "platform/scene/behaviour.hpp"

namespace engine {
class World;
}

// The look settings and the hint switch, in memory only, on an object tagged "SettingsValues" that
// outlives scene loads: every start of the application begins with the defaults. It follows the
// settings panels' announcements on the bus.
class Settings : public engine::Behaviour {
public:
    static constexpr char kTag[] = "SettingsValues";
    static constexpr float kDefaultSensitivity = 0.5f;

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

    void onCreate() override;
    void onDestroy() override;

    // The holder on the first active object tagged "SettingsValues"; nullptr when there is none.
    static Settings* Find(engine::World& world);
};
