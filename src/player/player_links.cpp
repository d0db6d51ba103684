// What the viewer asks of the HUD and of the apartment scenario.

#include "player/player_manager.hpp"

#include <stdexcept>

void PlayerManager::hidePopups() {
    throw std::logic_error("PlayerManager::hidePopups is not written yet");
}

engine::Ref<UIController> PlayerManager::findUiController() const {
    // Until the HUD's type is here, no HUD is found; the tap path tests for it before use.
    return {};
}

void PlayerManager::holdScenarioStill() {
    throw std::logic_error("PlayerManager::holdScenarioStill is not written yet");
}
