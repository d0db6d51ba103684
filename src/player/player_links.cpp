// What the viewer asks of the HUD and of the apartment scenario.

#include "player/player_manager.hpp"

#include "hud/ui_controller.hpp"
#include "platform/content/content_requirements.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "story/apt_scenario.hpp"

namespace {

const engine::RequiresTag hudTag("Apartment", "UIController",
                                 "the player shows and hides the HUD's panels");

} // namespace

void PlayerManager::hidePopups() {
    // The HUD may arrive after the viewer's first frame (it can live in a later template).
    if (!uiController) {
        uiController = findUiController();
    }
    if (!uiController) {
        engine::Log::warning("PlayerManager: no HUD (an object tagged \"UIController\") to hide "
                             "the popups of");
        return;
    }
    uiController->HideUIElements();
}

engine::Ref<UIController> PlayerManager::findUiController() const {
    engine::SceneObject* hud = runtime().world().findWithTag("UIController");
    return engine::Ref<UIController>(hud ? hud->getComponent<UIController>() : nullptr);
}

void PlayerManager::holdScenarioStill() {
    // The field itself, not SetCurrentState: the ramp holds the state every frame, and the log
    // gets a line only for the scenario's own changes.
    if (scenario) {
        scenario->currentState = AptScenario::eState::NONE;
    }
}
