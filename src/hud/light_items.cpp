#include "hud/light_items.hpp"

#include "audio/sounds_manager.hpp"
#include "core/current_level.hpp"
#include "core/game_events.hpp"
#include "core/inventory_manager.hpp"
#include "core/managers.hpp"
#include "core/messenger.hpp"
#include "hud/ui_controller.hpp"
#include "platform/content/field.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/runtime.hpp"
#include "platform/ui/image.hpp"

bool ChargeOnWall::chargeEquped = false;

void TurnLight::onCreate() {
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this, &TurnLight::TurnLightOn);
}

void TurnLight::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this, &TurnLight::TurnLightOn);
}

void TurnLight::TurnLightOn(std::string itemName) {
    const bool on = itemName == "Flashlight";
    light->getComponent<engine::SpriteRenderer>()->setEnabled(on);
    electrBoard->getComponent<engine::Image>()->setEnabled(on);
    if (charge) {
        if (auto* chargeRenderer = charge->getComponentInChildren<engine::SpriteRenderer>()) {
            chargeRenderer->setEnabled(on);
        }
    }
    object().getComponent<engine::SpriteRenderer>()->setEnabled(!on);
}

void ChargeOnWall::onCreate() {
    Messenger<std::string>::AddListener(GameEvent::ITEM_EQUPPED, this, &ChargeOnWall::TurnLightOn);
    if (chargeEquped) {
        showPluggedCharger();
    }
}

void ChargeOnWall::onDestroy() {
    Messenger<std::string>::RemoveListener(GameEvent::ITEM_EQUPPED, this,
                                           &ChargeOnWall::TurnLightOn);
}

void ChargeOnWall::onFirstFrame() {
    engine::SceneObject* hud = runtime().world().findWithTag("UIController");
    uiController = hud ? hud->getComponent<UIController>() : nullptr;
}

void ChargeOnWall::showPluggedCharger() {
    if (auto* plugged = object().getComponentInChildren<engine::SpriteRenderer>()) {
        plugged->setEnabled(true);
    }
}

void ChargeOnWall::TurnLightOn(std::string itemName) {
    if (itemName != "Charge") {
        return;
    }
    uiController->ShowPhone();
    showPluggedCharger();
    Managers::Inventory()->RemoveItem("Charge");
    Managers::Sounds()->PlaySound(CURRENT_LEVEL::LEVEL_3, 4, false, 1.0f, false);
    chargeEquped = true;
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
