/*
 * Reacts to the equipped-item message in two ways: one behaviour switches a group of pictures by
 * whether the item is the flashlight, the other uses up the charger when that is equipped. Both
 * subscribe in onCreate and unsubscribe in onDestroy. The plugged flag sits in the runtime's
 * services, so a socket created later in the same run can show its charger at once, while the
 * phone's change travels as an UPDATE_PHONE broadcast.
 */
#include "hud/light_items.hpp"

#include "core/content_needs.hpp"
#include "core/current_level.hpp"
#include "core/game_events.hpp"
#include "core/messenger.hpp"
#include "hud/hud_managers.hpp"
#include "hud/ui_controller.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"

namespace {
// Plugged in once per run (the application's, in the game); not saved.
struct ChargerRunState {
    bool plugged = false;
};
} // namespace

bool& ChargeOnWall::chargeEquped() {
    return engine::Runtime::current().services().value<ChargerRunState>().plugged;
}

namespace {

const engine::RequiresTag hudTag("Apartment", "UIController",
                                 "the charger on the wall tells the HUD it was plugged in");
const RequiresClips plugClip("LEVEL_3", {4}, "the charger plugged into the wall");
// Switches one picture of the light group. A picture the content left out is named in a warning
// and skipped, so that the other pictures, and the listeners after this one, still follow.
template <class Part>
void switchPart(const engine::SceneObject& owner, engine::SceneObject* holder, const char* field,
                const char* partName, bool enabled) {
    Part* part = holder ? holder->getComponent<Part>() : nullptr;
    if (part == nullptr) {
        engine::Log::warning("TurnLight on " + owner.name() + ": '" + field + "' has no " +
                             partName);
        return;
    }
    // Switches only the picture component; the object holding it stays active.
    part->setEnabled(enabled);
}
} // namespace

void TurnLight::onCreate() {
    // The removal in onDestroy has to name the same event, object and method as this call.
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this, &TurnLight::TurnLightOn);
}

void TurnLight::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this, &TurnLight::TurnLightOn);
}

void TurnLight::TurnLightOn(std::string itemName) {
    // Each message sets the whole state instead of toggling it, so equipping the flashlight twice
    // leaves the light on, and an empty name switches it off.
    const bool on = itemName == "Flashlight";
    switchPart<engine::SpriteRenderer>(object(), light.getIfAlive(), "light", "sprite renderer",
                                       on);
    switchPart<engine::Image>(object(), electrBoard.getIfAlive(), "electrBoard", "image", on);
    // Unlike the other pictures, an unset charger or one without a renderer is passed over without
    // a warning.
    if (charge) {
        if (auto* chargeRenderer = charge->getComponentInChildren<engine::SpriteRenderer>()) {
            chargeRenderer->setEnabled(on);
        }
    }
    // Inverted, so this object's own picture gives way to the group and returns when the group
    // goes dark.
    switchPart<engine::SpriteRenderer>(object(), &object(), "its own object", "sprite renderer",
                                       !on);
}

void ChargeOnWall::onCreate() {
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this, &ChargeOnWall::TurnLightOn);
    // The equip message came before this socket existed, so without this check a rebuilt socket
    // would look empty.
    if (chargeEquped()) {
        showPluggedCharger();
    }
}

void ChargeOnWall::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this,
                                           &ChargeOnWall::TurnLightOn);
}

void ChargeOnWall::onFirstFrame() {
    lookUpHud();
}

void ChargeOnWall::lookUpHud() {
    engine::SceneObject* hudObject = runtime().world().findWithTag("UIController");
    // Stays null when the tagged object or its component is absent; TurnLightOn then tries once
    // more.
    uiController = hudObject ? hudObject->getComponent<UIController>() : nullptr;
}

void ChargeOnWall::showPluggedCharger() {
    // Nothing in this class disables the renderer again, so the scene has to start with it
    // disabled for the change to be seen.
    if (auto* plugged = object().getComponentInChildren<engine::SpriteRenderer>()) {
        plugged->setEnabled(true);
    }
}

void ChargeOnWall::TurnLightOn(std::string itemName) {
    if (itemName != "Charge") {
        return;
    }
    // Checked first: plugging in half-way would use the charger up without charging the phone.
    InventoryManager& inventory = hud::requireInventory("ChargeOnWall");
    if (!uiController) {
        lookUpHud(); // plugged in before this socket's first frame
    }
    // Without a HUD only the panel is lost: using up the charger, setting the flag and the
    // broadcast below still happen.
    if (UIController* controller = uiController.getIfAlive()) {
        controller->ShowPhone();
    } else {
        engine::Log::warning("ChargeOnWall on " + object().name() +
                             ": no HUD (an object tagged \"UIController\") to open the phone");
    }
    showPluggedCharger();
    inventory.RemoveItem("Charge");
    if (SoundsManager* sounds = hud::soundsOrWarn("ChargeOnWall")) {
        sounds->PlaySound(CURRENT_LEVEL::LEVEL_3, 4, false, 1.0f, false);
    }
    // Set before the broadcast, so a listener that reads chargeEquped() while handling the message
    // already sees true.
    chargeEquped() = true;
    // InventoryPopup is one listener; it marks its phone as charged whatever the number is.
    Messenger<int>::Broadcast(GameEvent::UPDATE_PHONE, 1);
}

namespace {
const engine::ComponentRegistration<TurnLight> turnLight("TurnLight", [](auto& f) {
    f.add("light", &TurnLight::light)
        .add("charge", &TurnLight::charge)
        .add("electrBoard", &TurnLight::electrBoard);
});
const engine::ComponentRegistration<ChargeOnWall> chargeOnWall("ChargeOnWall");
} // namespace
