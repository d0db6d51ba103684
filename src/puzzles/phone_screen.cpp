#include "puzzles/phone_screen.hpp"

#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"

#include <stdexcept>

void InteractiveMobile::Show() {
    throw std::logic_error("InteractiveMobile::Show is not written yet");
}

void InteractiveMobile::Hide() {
    throw std::logic_error("InteractiveMobile::Hide is not written yet");
}

void InteractiveMobile::OnClick() {
    throw std::logic_error("InteractiveMobile::OnClick is not written yet");
}

engine::Sequence InteractiveMobile::WaitAndSetActive() {
    throw std::logic_error("InteractiveMobile::WaitAndSetActive is not written yet");
}

void PhoneImages::onCreate() {
    throw std::logic_error("PhoneImages::onCreate is not written yet");
}

void PhoneImages::onFirstFrame() {
    throw std::logic_error("PhoneImages::onFirstFrame is not written yet");
}

void PhoneImages::onDestroy() {
    throw std::logic_error("PhoneImages::onDestroy is not written yet");
}

void PhoneImages::OnUpdate(int) {
    throw std::logic_error("PhoneImages::OnUpdate is not written yet");
}

void PhoneImages::showIndex(int) {
    throw std::logic_error("PhoneImages::showIndex is not written yet");
}
