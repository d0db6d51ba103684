#pragma once

#include "audio/sounds_manager.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "platform/handle.hpp"
#include "platform/log.hpp"

#include <string>

// The game managers as the HUD's behaviours reach them. A scene without one is broken content;
// the HUD says which manager and which behaviour instead of following a null pointer.
namespace hud {

inline InventoryManager& requireInventory(const std::string& who) {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    if (inventory == nullptr) {
        throw engine::MissingObjectError(who + ": the scene has no InventoryManager");
    }
    return *inventory;
}

// The sound manager, or nullptr with a warning: a missing sound must not stop an item's use.
inline SoundsManager* soundsOrWarn(const std::string& who) {
    engine::Ref<SoundsManager> sounds = Managers::Sounds();
    if (sounds == nullptr) {
        engine::Log::warning(who + ": the scene has no SoundsManager; no sound is played");
    }
    return sounds.getIfAlive();
}

} // namespace hud
