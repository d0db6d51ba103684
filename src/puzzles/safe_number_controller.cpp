#include "puzzles/safe_number_controller.hpp"

#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"
#include "platform/ui/text.hpp"

#include <stdexcept>

void SafeNumberController::onFirstFrame() {
    throw std::logic_error("SafeNumberController::onFirstFrame is not written yet");
}

void SafeNumberController::tick() {
    throw std::logic_error("SafeNumberController::tick is not written yet");
}

void SafeNumberController::Swipe() {
    throw std::logic_error("SafeNumberController::Swipe is not written yet");
}

void SafeNumberController::SwipeMouse() {
    throw std::logic_error("SafeNumberController::SwipeMouse is not written yet");
}

bool SafeNumberController::IsPointerOverUIObject(const std::string&) const {
    throw std::logic_error("SafeNumberController::IsPointerOverUIObject is not written yet");
}

std::string SafeNumberController::increaseNumber() const {
    throw std::logic_error("SafeNumberController::increaseNumber is not written yet");
}

std::string SafeNumberController::decreaseNumber() const {
    throw std::logic_error("SafeNumberController::decreaseNumber is not written yet");
}

void SafeNumberController::finishGesture(engine::Vec2, float) {
    throw std::logic_error("SafeNumberController::finishGesture is not written yet");
}

void SafeNumberController::playClick() const {
    throw std::logic_error("SafeNumberController::playClick is not written yet");
}

void NumberController2::increaseNumber(engine::SceneObject&) {
    throw std::logic_error("NumberController2::increaseNumber is not written yet");
}

void NumberController2::increaseNumberAt(std::string) {
    throw std::logic_error("NumberController2::increaseNumberAt is not written yet");
}

int readDialNumber(const engine::Text&) {
    throw std::logic_error("readDialNumber::readDialNumber is not written yet");
}
