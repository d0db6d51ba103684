// The HUD's keys of the state dump: the line on screen, the open panels, the equipped item and
// the held items.

#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "hud/ui_controller.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"
#include "platform/ui/image.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/ui_interactive_object.hpp"

namespace {

// Searched by tag on each call, so no pointer is carried over from one scene to the next. Gives
// null when the tagged object or its UIController is absent, which callers must check.
UIController* hud(engine::Runtime& runtime) {
    engine::SceneObject* object = runtime.world().findWithTag("UIController");
    return object ? object->getComponent<UIController>() : nullptr;
}

bool closeUpOpen(engine::Runtime& runtime) {
    for (UIInteractiveObject* view : runtime.world().findComponents<UIInteractiveObject>()) {
        if (view->isOpen()) {
            return true;
        }
    }
    // Asked only when no interactive view is open. A scene without a SafeManager counts as having
    // no close-up there.
    engine::Ref<SafeManager> closeUps = Managers::Safe();
    return closeUps && closeUps->isOpen();
}

const engine::StateKeys dialogKey("dialog", [](engine::Runtime& runtime) -> nlohmann::json {
    UIController* controller = hud(runtime);
    std::string line = controller ? controller->visibleLine() : std::string();
    // A missing HUD and an empty line both give null; the panels key tells them apart, being null
    // only without a HUD.
    return line.empty() ? nlohmann::json(nullptr) : nlohmann::json(line);
});

const engine::StateKeys panelsKey("panels", [](engine::Runtime& runtime) -> nlohmann::json {
    UIController* controller = hud(runtime);
    if (!controller) {
        return nullptr;
    }
    // Braces holding only name and value pairs make nlohmann build a JSON object rather than an
    // array.
    return {{"inventory", controller->inventoryOpen()},
            {"phone", controller->isShowingPhone},
            {"settings", controller->settingsOpen()},
            {"closeup", closeUpOpen(runtime)}};
});

const engine::StateKeys equippedKey("equipped", [](engine::Runtime&) -> nlohmann::json {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    // No manager and nothing equipped read the same in the dump.
    if (!inventory || inventory->equippedItem.empty()) {
        return nullptr;
    }
    return inventory->equippedItem;
});

const engine::StateKeys itemsKey("items", [](engine::Runtime&) -> nlohmann::json {
    engine::Ref<InventoryManager> inventory = Managers::Inventory();
    // Falls back to an empty array rather than null, so readers can walk the value as a list in
    // both cases.
    return inventory ? nlohmann::json(inventory->GetItemList()) : nlohmann::json::array();
});

} // namespace
