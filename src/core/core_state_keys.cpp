// The core services' key of the state dump: the save file. (The items and the equipped item are
// the HUD's keys.)

#include "core/save_manager.hpp"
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
    std::optional<std::string> text = engine::readTextFile(path);
    if (!text) {
        return nullptr;
    }
    nlohmann::json content = nlohmann::json::parse(*text, nullptr, false);
    return content.is_discarded() ? nlohmann::json(nullptr) : content;
});

} // namespace
