/*
 * Hides an item the player already has when its room starts, and handles the pick-up itself.
 * Collect works from the current room's name: it selects the dialog list and, through
 * getCurrentLevel, the group for sound and voice. Remarks come first, then the item goes into the
 * inventory and its object is switched off, which is the state onFirstFrame restores in later
 * instances of the room.
 */
#include "world/collectible_item.hpp"

#include "audio/sounds_manager.hpp"
#include "core/dialogs_manager.hpp"
#include "core/game_events.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "world/panorama.hpp"

#include <algorithm>

namespace {
bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

void CollectibleItem::onFirstFrame() {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    if (!inventory) {
        return; // reported by the start-up; the item stays where the content put it
    }
    object().setActive(!contains(inventory->GetData(), itemName));
    // This second call replaces the result of the first: with checkEquiped set, the equipped list
    // alone decides. An item that is in GetData but not in GetEquipedItems is shown again.
    if (checkEquiped) {
        object().setActive(!contains(inventory->GetEquipedItems(), itemName));
    }
}

CURRENT_LEVEL CollectibleItem::getCurrentLevel(const std::string& levelName) {
    if (levelName == "apt_3") {
        return CURRENT_LEVEL::LEVEL_3;
    }
    if (levelName == "apt_2") {
        return CURRENT_LEVEL::LEVEL_2;
    }
    if (levelName == "apt_4") {
        return CURRENT_LEVEL::LEVEL_4;
    }
    if (levelName == "apt_6_1") {
        return CURRENT_LEVEL::LEVEL_6_1;
    }
    // Any other name, "apt_1" and an empty one included, gives LEVEL_END, which Collect passes on
    // as the group.
    return CURRENT_LEVEL::LEVEL_END;
}

void CollectibleItem::Collect() {
    // A negative dialogNumber mutes the whole block, so soundNumber and voiceNumber have no effect
    // without a dialog line.
    if (dialogNumber >= 0) {
        const std::string room = Panorama::currentName();
        DialogLines lines = DialogsManager::GetDialogs(room);
        const CURRENT_LEVEL group = getCurrentLevel(room);
        engine::Ref<SoundsManager> sounds = Managers::Sounds();
        if (sounds && soundNumber >= 0) {
            sounds->PlaySound(group, soundNumber, false, 1.0f, false);
        }
        if (sounds && voiceNumber >= 0) {
            sounds->PlayCharacterVoice(group, voiceNumber, 0);
        }
        // A line the room does not have is a content fault: the item is still taken.
        if (static_cast<std::size_t>(dialogNumber) < lines.size()) {
            Messenger<std::string>::Broadcast(GameEvent::DIALOG_UPDATE, lines[dialogNumber]);
        } else if (!lines.empty()) {
            // Reached when the room has lines but too few, such as number 5 in a list of 5; a room
            // with no lines at all passes without a warning.
            engine::Log::warning("CollectibleItem " + itemName + ": the room " + room +
                                 " has no dialog line " + std::to_string(dialogNumber));
        }
    }
    if (engine::Ref<InventoryManager> inventory = Managers::Inventory()) {
        inventory->AddItem(itemName);
    }
    object().setActive(false);
}

namespace {
const engine::ComponentRegistration<CollectibleItem> registration("CollectibleItem", [](auto& f) {
    f.add("itemName", &CollectibleItem::itemName)
        .add("dialogNumber", &CollectibleItem::dialogNumber)
        .add("voiceNumber", &CollectibleItem::voiceNumber)
        .add("soundNumber", &CollectibleItem::soundNumber)
        .add("checkEquiped", &CollectibleItem::checkEquiped);
});
} // namespace
