/*
 * Keeps the look and hint values in step with the settings file. On creation the component copies
 * the stored values into its fields and starts listening on the bus. After that a handler sets its
 * field, where it has one, and hands the same value to SettingsFile::update, which decides when
 * the disk is written.
 */
#include "core/settings.hpp"

#include "core/messenger.hpp"
#include "core/settings_file.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/operations.hpp"

namespace {

const engine::RequiresTag holderTag("Apartment", Settings::kTag,
                                    "the look settings live on it across loads");

const engine::ComponentRegistration<Settings> registration("Settings", [](auto& f) {
    f.add("inversion", &Settings::inversion)
        .add("sensitivity", &Settings::sensitivity)
        .add("hints", &Settings::hints);
});

const engine::OperationRegistration<Settings> operations([](auto& ops) {
    ops.add("HintsChange", &Settings::HintsChange).add("GyroLookChange", &Settings::GyroLookChange);
});

} // namespace

void Settings::onCreate() {
    object().keepAcrossLoads();
    // The player's last choice, from the settings file; content cannot carry a value over.
    const StoredSettings& stored = SettingsFile::current();
    sensitivity = stored.sensitivity;
    inversion = stored.inversion;
    hints = stored.hints;
    // The bus is given `this`, so onDestroy has to remove both listeners with the same event and
    // method; one left behind would be called on a destroyed object.
    Messenger<float>::AddListener(GameEvent::SENSITIVITY_CHANGED, this,
                                  &Settings::SensitivityChange);
    Messenger<bool>::AddListener(GameEvent::INVERSION_CHANGED, this, &Settings::InversionChange);
}

void Settings::onDestroy() {
    Messenger<float>::RemoveListener(GameEvent::SENSITIVITY_CHANGED, this,
                                     &Settings::SensitivityChange);
    Messenger<bool>::RemoveListener(GameEvent::INVERSION_CHANGED, this, &Settings::InversionChange);
}

void Settings::SensitivityChange(float value) {
    sensitivity = value;
    SettingsFile::update([&](StoredSettings& stored) { stored.sensitivity = value; });
}

void Settings::InversionChange(bool value) {
    inversion = value;
    SettingsFile::update([&](StoredSettings& stored) { stored.inversion = value; });
}

void Settings::HintsChange(bool value) {
    hints = value;
    SettingsFile::update([&](StoredSettings& stored) { stored.hints = value; });
}

void Settings::GyroLookChange(bool value) {
    // No field here mirrors this value, so a reader has to ask SettingsFile::current() for it.
    SettingsFile::update([&](StoredSettings& stored) { stored.gyroLook = value; });
}

Settings* Settings::Find(engine::World& world) {
    engine::SceneObject* holder = world.findWithTag(kTag);
    // Callers must check for nullptr. Only the one object found is asked: if it has no Settings,
    // no other tagged object is tried.
    return holder ? holder->getComponent<Settings>() : nullptr;
}
