// The core services' keys of the state dump: the save file and the settings. (The items and
// the equipped item are the HUD's keys.)

#include "core/save_manager.hpp"
#include "core/settings_file.hpp"
#include "platform/bounded_json.hpp"
#include "platform/files.hpp"
#include "platform/state_dump.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// The file as it is on disk, read without the store's recovery, so that a dump never changes it.
const engine::StateKeys saveKey("save", [](engine::Runtime&) -> nlohmann::json {
    const std::string path = engine::persistentDataPathWithoutCreating() + SaveManager::kFileName;
    if (!engine::fileExists(path)) {
        return nullptr;
    }
    try {
        std::optional<std::string> text = engine::readTextFile(path, SaveManager::kMaxFileBytes);
        return text ? engine::parseBoundedJson(*text) : nlohmann::json(nullptr);
    } catch (const std::runtime_error&) {
        return nullptr; // the store warns about an unusable file; a dump just shows none
    }
});

} // namespace

namespace {

// The settings in force (the settings file as this run knows it).
const engine::StateKeys settingsKey("settings", [](engine::Runtime&) -> nlohmann::json {
    const StoredSettings& settings = SettingsFile::current();
    return {{"sensitivity", std::round(settings.sensitivity * 1000.0) / 1000.0},
            {"inversion", settings.inversion},
            {"musicVolume", std::round(settings.musicVolume * 1000.0) / 1000.0},
            {"effectsVolume", std::round(settings.effectsVolume * 1000.0) / 1000.0},
            {"subtitleSize", settings.largeSubtitles ? "large" : "normal"},
            {"gyroLook", settings.gyroLook}};
});

} // namespace
