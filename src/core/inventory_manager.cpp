/*
 * Keeps the held items and the pick-up history in step with the save, and tracks the item in hand.
 * Startup loads both lists, and it must run before AddItem, whose duplicate test sees only what is
 * in memory. The item in hand is not read from the save.
 */
#include "core/inventory_manager.hpp"

#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"

#include <algorithm>

namespace {

const engine::ComponentRegistration<InventoryManager> registration("InventoryManager", [](auto& f) {
    f.add("_items", &InventoryManager::_items)
        .add("equiped_items", &InventoryManager::equiped_items)
        .add("equippedItem", &InventoryManager::equippedItem);
});

bool holds(const std::vector<std::string>& items, const std::string& name) {
    return std::find(items.begin(), items.end(), name) != items.end();
}

} // namespace

void InventoryManager::Startup() {
    engine::Log::info("Inventory manager starting...");
    SaveManager& save = SaveManager::getInstance();
    _items = save.getItemList();
    equiped_items = save.getEqupedItemList();
    setStatus(ManagerStatus::Started);
}

void InventoryManager::AddItem(const std::string& name) {
    // Only held items count as duplicates: one that was used up and is picked up again enters the
    // history a second time.
    if (holds(_items, name)) {
        return;
    }
    _items.push_back(name);
    equiped_items.push_back(name);
    SaveManager& save = SaveManager::getInstance();
    save.addEqupedItemToSave(name);
    save.addItemToSave(name);
}

void InventoryManager::RemoveItem(const std::string& name) {
    // The key is what the player most often needs next; no event announces this change.
    equippedItem = "FlatKey";
    // Only the first match goes, and the history keeps the name; an item that is not held leaves
    // the list unchanged.
    if (auto first = std::find(_items.begin(), _items.end(), name); first != _items.end()) {
        _items.erase(first);
    }
    SaveManager::getInstance().removeItem(name);
}

bool InventoryManager::EquipItem(const std::string& name) {
    if (!holds(_items, name) || name == equippedItem) {
        return false;
    }
    // Set before the broadcast, because handlers run at once and may read equippedItem.
    equippedItem = name;
    engine::Log::info("Equipped " + name);
    Messenger<std::string>::Broadcast(GameEvent::ITEM_EQUPPED, name);
    return true;
}

engine::Ref<InventoryManager> Managers::Inventory() {
    return published<InventoryManager>(kInventory);
}
