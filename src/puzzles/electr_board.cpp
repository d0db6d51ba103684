#include "puzzles/electr_board.hpp"

#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"

#include <stdexcept>

void ShowElectrBoard::show() {
    throw std::logic_error("ShowElectrBoard::show is not written yet");
}

void ShowElectrBoard::hide() {
    throw std::logic_error("ShowElectrBoard::hide is not written yet");
}

void ShowElectrBoard::setOwnImageEnabled(bool) {
    throw std::logic_error("ShowElectrBoard::setOwnImageEnabled is not written yet");
}

void ElectBoardTriggerState::checkTriggers() {
    throw std::logic_error("ElectBoardTriggerState::checkTriggers is not written yet");
}

bool ElectBoardTriggerState::matchesPattern() const {
    throw std::logic_error("ElectBoardTriggerState::matchesPattern is not written yet");
}
