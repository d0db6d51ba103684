/*
 * Fills a row of icons from the inventory's item list and turns clicks on them into equip
 * requests. onCreate loads the sprites, Refresh pairs icon slots with held items by index and
 * installs a click handler carrying the item's name, and OnItem plays a sound, equips the item and
 * calls Refresh again. The click counters live in the runtime's services, so a new window carries
 * on from the old one's values. A missing inventory throws, while a missing sound manager only
 * costs the sound.
 */
#include "hud/inventory_popup.hpp"

#include "core/content_needs.hpp"
#include "core/current_level.hpp"
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "core/save_manager.hpp"
#include "hud/hud_managers.hpp"
#include "platform/content/field.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/click_trigger.hpp"
#include "platform/ui/operations.hpp"

#include <algorithm>

namespace {
// Both count from the start of the run (the application's, in the game).
struct PopupRunState {
    int pickCount = 0;
    bool flashLightPick = false;
};
} // namespace

int& InventoryPopup::pickCount() {
    return engine::Runtime::current().services().value<PopupRunState>().pickCount;
}

bool& InventoryPopup::flashLightPick() {
    return engine::Runtime::current().services().value<PopupRunState>().flashLightPick;
}

namespace {

constexpr char kItemsAtlas[] = "Inventory/inventory_items_atlas";
constexpr char kWho[] = "InventoryPopup";

const engine::RequiresSprites itemIcons(kItemsAtlas,
                                        {"Phone", "PhoneOn", "FlatKey", "FlatKeyOn", "Flashlight",
                                         "FlashlightOn", "Knife", "KnifeOn", "Charge", "ChargeOn",
                                         "SafeKey", "SafeKeyOn"},
                                        "each item's icon and its lit icon in the inventory");
const RequiresClips itemClips("INVENTORY_SOUNDS", {0, 1, 2, 3, 4, 5, 6},
                              "the phone's remarks and the sound of equipping each item");
} // namespace

void InventoryPopup::onCreate() {
    // Must be matched by the removal in onDestroy, since the messenger is handed a pointer to this
    // object.
    Messenger<int>::AddListener(GameEvent::UPDATE_PHONE, this, &InventoryPopup::chargePhone);
    allSprites = runtime().resources().loadAllSprites(kItemsAtlas);
    if (allSprites.empty()) {
        engine::Log::warning(std::string(kWho) + " on " + object().name() + ": the atlas " +
                             kItemsAtlas + " has no sprites; the item icons stay empty");
    }
}

void InventoryPopup::onDestroy() {
    Messenger<int>::RemoveListener(GameEvent::UPDATE_PHONE, this, &InventoryPopup::chargePhone);
}

void InventoryPopup::onFirstFrame() {
    // Catches a phone charged before this window existed; charging during its lifetime arrives
    // through chargePhone.
    if (SaveManager::getInstance().getPhoneIndex() == 1) {
        charged = true;
    }
}

// The value sent is ignored, so one UPDATE_PHONE message of whatever value marks the phone as
// charged.
void InventoryPopup::chargePhone(int index) {
    (void)index;
    charged = true;
}

// Matches the exact name, so an item's name must equal its sprite's name, with "On" added for the
// lit one. An unknown name gives null.
engine::SpriteRef InventoryPopup::getByName(const std::string& name) const {
    for (const auto& sprite : allSprites) {
        if (sprite && sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}

void InventoryPopup::Refresh() {
    const std::vector<std::string> items = hud::requireInventory(kWho).GetItemList();
    // A slot's click may come after the window is gone (its icon kept elsewhere): it then does
    // nothing rather than reach a destroyed window.
    const engine::Ref<InventoryPopup> self(this);
    for (std::size_t index = 0; index < itemIcons.size(); ++index) {
        // A slot without an icon still uses up its index: the item at that position is not drawn,
        // and later items do not move up.
        engine::Image* icon = itemIcons[index].getIfAlive();
        if (!icon) {
            continue;
        }
        // Slots beyond the held items are hidden: with two items and six icons, slots 2 to 5 go
        // off.
        if (index >= items.size()) {
            icon->object().setActive(false);
            continue;
        }
        const std::string item = items[index];
        icon->object().setActive(true);
        icon->sprite = getByName(item);
        // The button list may be shorter than the icon list or have gaps; the icon is still drawn,
        // only without lit states.
        if (index < itemButton.size() && itemButton[index]) {
            engine::Button& button = *itemButton[index];
            button.highlightedSprite = getByName(item + "On");
            button.pressedSprite = getByName(item + "On");
            button.disabledSprite = nullptr;
        }
        if (auto* trigger = icon->object().getComponent<engine::ClickTrigger>()) {
            // Assigning the whole list replaces the previous handler, so repeated refreshes do not
            // pile up clicks. The name is captured by value because the slot may show another item
            // later.
            trigger->entries = {
                engine::ClickEntry::calling(engine::PointerEventKind::PointerClick, [self, item] {
                    if (self) {
                        self->OnItem(item);
                    }
                })};
        }
    }
    // Drops the remembered item once it is no longer held, for example after the charger has been
    // used up.
    if (std::find(items.begin(), items.end(), _curItem) == items.end()) {
        _curItem.clear();
    }
}

// The name is taken by value because Refresh, called at the end, replaces the click entries, among
// them the handler whose captured string was passed in.
void InventoryPopup::OnItem(std::string item) {
    InventoryManager& inventory = hud::requireInventory(kWho);
    SoundsManager* sounds = hud::soundsOrWarn(kWho);
    if (item == "Phone") {
        // As phonePicked flips on each phone click, the remark can play on every other one,
        // starting with the window's first. It needs phone index 0; the run's first remark is clip
        // 4 and later ones clip 0.
        if (!phonePicked && SaveManager::getInstance().getPhoneIndex() == 0 && sounds) {
            sounds->PlayCharacterVoice(CURRENT_LEVEL::INVENTORY_SOUNDS, pickCount() == 0 ? 4 : 0,
                                       0);
            ++pickCount();
        }
        phonePicked = !phonePicked;
    }
    _curItem = item;
    // Stays at -1 for items without an equip sound here, such as the phone and the safe key.
    int clip = -1;
    if (item == "FlatKey") {
        clip = 2;
    } else if (item == "Knife") {
        clip = 1;
    } else if (item == "Flashlight") {
        // The flag starts false, so a run's first flashlight click plays clip 3, the second clip
        // 5, and so on in turn.
        flashLightPick() = !flashLightPick();
        clip = flashLightPick() ? 3 : 5;
    } else if (item == "Charge") {
        clip = 6;
    }
    if (clip >= 0 && sounds) {
        sounds->PlaySound(CURRENT_LEVEL::INVENTORY_SOUNDS, clip, false, 1.0f, false);
    }
    inventory.EquipItem(_curItem);
    // Comes after EquipItem so that a change to the held items made while equipping is drawn at
    // once.
    Refresh();
}

engine::Sequence InventoryPopup::PlaySound(float delay, int soundNumber) {
    co_await engine::waitSeconds(delay);
    // Looked up after the wait, so a sound manager that went away during the delay gives a warning
    // and not a stale pointer.
    if (SoundsManager* sounds = hud::soundsOrWarn(kWho)) {
        sounds->PlaySound(CURRENT_LEVEL::INVENTORY_SOUNDS, soundNumber, false, 1.0f, false);
    }
}

namespace {
const engine::ComponentRegistration<InventoryPopup> registration("InventoryPopup", [](auto& f) {
    f.add("itemIcons", &InventoryPopup::itemIcons)
        .add("itemButton", &InventoryPopup::itemButton)
        .add("myCamera", &InventoryPopup::myCamera);
});
const engine::OperationRegistration<InventoryPopup> operations([](auto& ops) {
    ops.add("Refresh", &InventoryPopup::Refresh)
        .add("OnEquip", &InventoryPopup::OnEquip)
        .add("OnItem", &InventoryPopup::OnItem);
});
} // namespace
