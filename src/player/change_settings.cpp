/*
 * Fills the panel's widgets once, on the first frame, from the settings holder and the settings
 * file, then passes on what the player changes. Sensitivity and inversion leave as broadcasts,
 * while the subtitle size is written straight to the settings file. The two broadcasting
 * operations read widgets that the first frame looks up, so they must not run before it.
 */
#include "player/change_settings.hpp"

#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "core/settings.hpp"
#include "core/settings_file.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

#include <stdexcept>

namespace {

// Only the optional toggles are registered; sensitivity, inversion and settings are filled in by
// onFirstFrame.
const engine::ComponentRegistration<ChangeSettings> registration("ChangeSettings", [](auto& f) {
    f.add("subtitleSize", &ChangeSettings::subtitleSize)
        .add("hints", &ChangeSettings::hints)
        .add("gyroLook", &ChangeSettings::gyroLook);
});

const engine::OperationRegistration<ChangeSettings> operations([](auto& ops) {
    ops.add("updateSensitivity", &ChangeSettings::updateSensitivity)
        .add("updateInversion", &ChangeSettings::updateInversion)
        .add("updateSubtitleSize", &ChangeSettings::updateSubtitleSize);
});

} // namespace

void ChangeSettings::onFirstFrame() {
    const std::string panel = "The settings panel '" + object().name() + "'";
    sensitivity = engine::Ref<engine::Slider>(object().getComponentInChildren<engine::Slider>());
    // The search yields a single Toggle, so in a panel that holds several it has to reach the
    // inversion one first.
    inversion = engine::Ref<engine::Toggle>(object().getComponentInChildren<engine::Toggle>());
    if (!sensitivity || !inversion) {
        throw std::runtime_error(panel + " needs a Slider and a Toggle on its object or children");
    }
    Settings* holder = Settings::Find(runtime().world());
    if (holder == nullptr) {
        throw std::runtime_error(panel + " finds no object tagged \"" + Settings::kTag +
                                 "\" with Settings");
    }
    settings = engine::Ref<Settings>(holder);
    // Values that differ from the widgets' run their change notifications, which announce the
    // same values again.
    sensitivity->setValue(holder->sensitivity1());
    inversion->setIsOn(holder->inversion1());
    if (subtitleSize) {
        // Without the notification, showing the stored value does not write the file again through
        // updateSubtitleSize.
        subtitleSize->setIsOnWithoutNotify(SettingsFile::current().largeSubtitles);
    }
    if (hints) {
        hints->setIsOnWithoutNotify(SettingsFile::current().hints);
    }
    if (gyroLook) {
        gyroLook->setIsOnWithoutNotify(SettingsFile::current().gyroLook);
    }
}

void ChangeSettings::updateSensitivity() {
    Messenger<float>::Broadcast(GameEvent::SENSITIVITY_CHANGED, sensitivity->value());
}

// With no toggle set, false is stored.
void ChangeSettings::updateSubtitleSize() {
    const bool large = subtitleSize && subtitleSize->isOn();
    SettingsFile::update([&](StoredSettings& stored) { stored.largeSubtitles = large; });
}

void ChangeSettings::updateInversion() {
    Messenger<bool>::Broadcast(GameEvent::INVERSION_CHANGED, inversion->isOn());
}
