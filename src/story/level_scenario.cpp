#include "story/level_scenario.hpp"

#include <stdexcept>

CURRENT_LEVEL LevelScenario::currentlevel = CURRENT_LEVEL::LEVEL_0_0;

void LevelScenario::onFirstFrame() {
    throw std::logic_error("LevelScenario::onFirstFrame is not written yet");
}

void LevelScenario::fixedTick() {
    throw std::logic_error("LevelScenario::fixedTick is not written yet");
}

void LevelScenario::tick() {
    throw std::logic_error("LevelScenario::tick is not written yet");
}

void LevelScenario::PlayDialog(float, std::uint64_t) {
    throw std::logic_error("LevelScenario::PlayDialog is not written yet");
}

std::string LevelScenario::roomOf(CURRENT_LEVEL) {
    throw std::logic_error("LevelScenario::roomOf is not written yet");
}

void LevelScenario::runEntryActions(CURRENT_LEVEL) {
    throw std::logic_error("LevelScenario::runEntryActions is not written yet");
}

void LevelScenario::enterBedroom() {
    throw std::logic_error("LevelScenario::enterBedroom is not written yet");
}

void LevelScenario::enterWardrobe() {
    throw std::logic_error("LevelScenario::enterWardrobe is not written yet");
}

void LevelScenario::enterHiddenRoom() {
    throw std::logic_error("LevelScenario::enterHiddenRoom is not written yet");
}

void LevelScenario::enterEnding() {
    throw std::logic_error("LevelScenario::enterEnding is not written yet");
}

void LevelScenario::animatorOff() {
    throw std::logic_error("LevelScenario::animatorOff is not written yet");
}

void LevelScenario::broadcastControl(bool) {
    throw std::logic_error("LevelScenario::broadcastControl is not written yet");
}

void LevelScenario::setCameraPose(float, float, float) {
    throw std::logic_error("LevelScenario::setCameraPose is not written yet");
}

void LevelScenario::PlayBedroomSound() {
    throw std::logic_error("LevelScenario::PlayBedroomSound is not written yet");
}

void LevelScenario::EndLevel() {
    throw std::logic_error("LevelScenario::EndLevel is not written yet");
}
