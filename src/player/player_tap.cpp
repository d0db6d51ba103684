// The tap path of the viewer and what it asks of the interface widgets, the world's colliders,
// the HUD, the current room and the apartment scenario.

#include "player/player_manager.hpp"

#include <stdexcept>

void PlayerManager::tapPath() {
    throw std::logic_error("PlayerManager::tapPath is not written yet");
}

PlayerManager::WidgetsUnderPointer PlayerManager::widgetsUnderPointer() const {
    throw std::logic_error("PlayerManager::widgetsUnderPointer is not written yet");
}

std::string PlayerManager::currentRoomName() {
    throw std::logic_error("PlayerManager::currentRoomName is not written yet");
}

engine::Ref<UIController> PlayerManager::findUiController() const {
    throw std::logic_error("PlayerManager::findUiController is not written yet");
}

void PlayerManager::holdScenarioStill() {
    throw std::logic_error("PlayerManager::holdScenarioStill is not written yet");
}
