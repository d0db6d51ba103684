#pragma once

#include "core/game_manager.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>
#include <vector>

// What the player carries: the items in hand, the history of every item ever picked up, and the
// one equipped item that doors, close-ups and lights test. Changes to the two lists are written
// through to the save file at once; the equipped item lives in memory only.
class InventoryManager : public engine::Behaviour, public IGameManager {
public:
    // The items held, in the order they were added.
    std::vector<std::string> _items;
    // Every item ever added, in order; nothing is removed, so used-up items stay. It does not
    // hold the equipped item, whatever its name says.
    std::vector<std::string> equiped_items;
    // The item in the player's hand; empty while nothing is equipped. Writing it has no other
    // effect.
    std::string equippedItem;

    void Startup() override;

    // Adds a picked-up item (nothing if it is held already) and saves both lists.
    void AddItem(const std::string& name);
    // Removes a used-up item and puts "FlatKey" in hand, whatever was removed.
    void RemoveItem(const std::string& name);
    // Puts a held item in hand and announces it with "ITEM_EQUPPED"; false when the item is not
    // held or already in hand.
    bool EquipItem(const std::string& name);

    std::vector<std::string> GetItemList() const { return _items; }
    std::vector<std::string>& GetData() { return _items; }
    std::vector<std::string>& GetEquipedItems() { return equiped_items; }
    // Replaces the held list; nothing is saved.
    void UpdateData(std::vector<std::string> items) { _items = std::move(items); }
};
