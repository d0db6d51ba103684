#pragma once

#include "core/safe_state.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One entry of a saved item list.
struct InventoryItem {
    std::string itemName;

    explicit InventoryItem(std::string name) : itemName(std::move(name)) {}
    bool operator==(const InventoryItem&) const = default;
};

template <> struct std::hash<InventoryItem> {
    size_t operator()(const InventoryItem& item) const noexcept {
        return std::hash<std::string>{}(item.itemName);
    }
};

// The record that the save file holds. A new Save is empty: no text, no items, 0 and false; the
// first game's content comes from SaveManager's initial save.
struct Save {
    std::string aptName;
    std::vector<InventoryItem> itemsList;
    std::vector<InventoryItem> equpeditemsList;
    std::int32_t phoneImageIndex = 0;
    SafeState safeState = SafeState::PICTURE;
    SafeState tempState = SafeState::PICTURE;
    bool apt2IsLoad = false;
    bool apt3IsLoad = false;
    bool apt7IsLoad = false;
    bool finished = false;

    bool operator==(const Save&) const = default;
};
