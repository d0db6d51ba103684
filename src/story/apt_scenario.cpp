#include "story/apt_scenario.hpp"

#include <stdexcept>

void AptScenario::SetCurrentState(eState) {
    throw std::logic_error("AptScenario::SetCurrentState is not written yet");
}

void AptScenario::SetCurrentStateByName(const std::string&) {
    throw std::logic_error("AptScenario::SetCurrentStateByName is not written yet");
}

engine::Sequence AptScenario::WaitAndSetState(float, eState) {
    throw std::logic_error("AptScenario::WaitAndSetState is not written yet");
}

engine::Sequence AptScenario::HallucinationsSquare(float, float) {
    throw std::logic_error("AptScenario::HallucinationsSquare is not written yet");
}

void AptScenario::onFirstFrame() {
    throw std::logic_error("AptScenario::onFirstFrame is not written yet");
}

void AptScenario::tick() {
    throw std::logic_error("AptScenario::tick is not written yet");
}

std::string AptScenario::nameOf(eState) {
    throw std::logic_error("AptScenario::nameOf is not written yet");
}

void AptScenario::startMonsterDialog() {
    throw std::logic_error("AptScenario::startMonsterDialog is not written yet");
}

void AptScenario::showRectangleView() {
    throw std::logic_error("AptScenario::showRectangleView is not written yet");
}
