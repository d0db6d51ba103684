// The core services' key of the state dump: the save file. (The items and the equipped item are
// the HUD's keys.)

#include "core/save_manager.hpp"
#include "platform/bounded_json.hpp"
#include "platform/files.hpp"
#include "platform/state_dump.hpp"

#include <nlohmann/json.hpp>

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
