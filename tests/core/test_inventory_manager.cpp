/*
 * Exercises the inventory's held items, its history and the item in hand, and compares them with
 * what the save store keeps. The fixture writes an initial save, then starts one InventoryManager
 * on it; the tests change the manager and read both sides back. Equipping is announced on the
 * message bus, so a test that calls EquipItem needs a RecordingListener unless it expects the
 * BroadcastException.
 */
#include "platform/content/scene_loader.hpp" // the fixture uses it

#include "../support/engine_fixture.hpp"
#include "bus_listener.hpp"
#include "core/inventory_manager.hpp"
#include "core/save_manager.hpp"
#include "save_test_support.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

class InventoryManagerTest : public testing_support::EngineTest {
protected:
    // The save must exist before Startup, which takes its lists from it.
    void SetUp() override {
        SaveManager::getInstance().initSave();
        inventory = &makeObject("Managers").addComponent<InventoryManager>();
        inventory->Startup();
    }

    SaveManager& save() { return SaveManager::getInstance(); }

    TempDataDir data;
    InventoryManager* inventory = nullptr;
};

TEST_F(InventoryManagerTest, StartsFromTheSavedLists) {
    EXPECT_TRUE(log.contains("Inventory manager starting..."));
    EXPECT_EQ(inventory->status(), ManagerStatus::Started);
    EXPECT_EQ(inventory->_items, (Items{"Phone", "FlatKey"}));
    EXPECT_TRUE(inventory->equiped_items.empty());
    EXPECT_EQ(inventory->equippedItem, "");
}

TEST_F(InventoryManagerTest, EquipsOnlyHeldItemsThatAreNotInHandYet) {
    RecordingListener<std::string> equipped(GameEvent::ITEM_EQUPPED);
    EXPECT_TRUE(inventory->EquipItem("Phone"));
    EXPECT_EQ(inventory->equippedItem, "Phone");
    EXPECT_TRUE(log.contains("Equipped Phone"));

    // Phone is refused because it is already in hand, Knife because it is not held, and phone
    // because names are compared with their case. None of the three reaches the listener.
    EXPECT_FALSE(inventory->EquipItem("Phone"));
    EXPECT_FALSE(inventory->EquipItem("Knife"));
    EXPECT_FALSE(inventory->EquipItem("phone"));
    EXPECT_EQ(equipped.received, Items{"Phone"});
    EXPECT_EQ(inventory->equippedItem, "Phone");
}

TEST_F(InventoryManagerTest, EquippingWithNoListenerFailsAfterTheItemIsInHand) {
    // The exception does not undo the equip, so a caller that catches it has the new item in hand.
    EXPECT_THROW(inventory->EquipItem("FlatKey"), BroadcastException);
    EXPECT_EQ(inventory->equippedItem, "FlatKey");
}

TEST_F(InventoryManagerTest, AUsedUpItemLeavesTheHandButNotTheHistory) {
    RecordingListener<std::string> equipped(GameEvent::ITEM_EQUPPED);
    inventory->AddItem("Charge");
    ASSERT_TRUE(inventory->EquipItem("Charge"));
    inventory->RemoveItem("Charge");

    EXPECT_EQ(inventory->equippedItem, "FlatKey");
    EXPECT_EQ(equipped.received, Items{"Charge"}) << "the switch to FlatKey is not announced";
    EXPECT_EQ(inventory->_items, (Items{"Phone", "FlatKey"}));
    EXPECT_EQ(inventory->equiped_items, Items{"Charge"});
    EXPECT_EQ(save().getItemList(), inventory->_items);
    EXPECT_EQ(save().getEqupedItemList(), inventory->equiped_items);

    // Picked up again: held once more, and a second entry in the history.
    inventory->AddItem("Charge");
    EXPECT_EQ(inventory->_items, (Items{"Phone", "FlatKey", "Charge"}));
    // Adding alone makes a history entry: the second one appears without another EquipItem.
    EXPECT_EQ(inventory->equiped_items, (Items{"Charge", "Charge"}));
    EXPECT_EQ(save().getItemList(), inventory->_items);
    EXPECT_EQ(save().getEqupedItemList(), inventory->equiped_items);
}

TEST_F(InventoryManagerTest, AddingAHeldItemOrRemovingAnAbsentOneChangesNoList) {
    const std::string before = readBytes(SaveManager::savePath());
    inventory->AddItem("Phone");
    EXPECT_EQ(readBytes(SaveManager::savePath()), before);

    // Set directly, since EquipItem would throw here with no listener. Removing an absent item
    // still puts FlatKey in hand, though the lists and the file stay as they were.
    inventory->equippedItem = "Phone";
    inventory->RemoveItem("Knife");
    EXPECT_EQ(inventory->equippedItem, "FlatKey");
    EXPECT_EQ(inventory->_items, (Items{"Phone", "FlatKey"}));
    EXPECT_EQ(readBytes(SaveManager::savePath()), before);
}

TEST_F(InventoryManagerTest, GetItemListIsACopyAndGetDataTheLiveList) {
    Items copy = inventory->GetItemList();
    copy.push_back("Knife");
    EXPECT_EQ(inventory->_items.size(), 2u);
    // GetData gives a reference, so this push lengthens the manager's own list from two to three;
    // the push into the copy did not.
    inventory->GetData().push_back("Knife");
    EXPECT_EQ(inventory->_items.size(), 3u);
    EXPECT_EQ(&inventory->GetEquipedItems(), &inventory->equiped_items);

    inventory->UpdateData({"SafeKey"});
    EXPECT_EQ(inventory->_items, Items{"SafeKey"});
    EXPECT_EQ(save().getItemList(), (Items{"Phone", "FlatKey"})) << "UpdateData saves nothing";
}

} // namespace
