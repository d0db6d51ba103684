// The core services' keys of the state dump: the held and equipped items and the save file.

#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "platform/files.hpp"
#include "platform/state_dump.hpp"

#include <nlohmann/json.hpp>

namespace {

const engine::StateKeys equippedKey("equipped", [](engine::Runtime&) -> nlohmann::json {
    InventoryManager* inventory = Managers::Inventory();
    if (inventory == nullptr || inventory->equippedItem.empty()) {
        return nullptr;
    }
    return inventory->equippedItem;
});

const engine::StateKeys itemsKey("items", [](engine::Runtime&) -> nlohmann::json {
    InventoryManager* inventory = Managers::Inventory();
    return inventory ? nlohmann::json(inventory->_items) : nlohmann::json(nullptr);
});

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
