#include "puzzles/phone_keypad.hpp"

#include "platform/content/field.hpp"
#include "platform/ui/operations.hpp"

#include <stdexcept>

void EntryDots::increaseIndex() {
    throw std::logic_error("EntryDots::increaseIndex is not written yet");
}

void EntryDots::resetIndex() {
    throw std::logic_error("EntryDots::resetIndex is not written yet");
}

void PhonePassword::updatePassword(std::string) {
    throw std::logic_error("PhonePassword::updatePassword is not written yet");
}

void PhonePassword::clearPassword() {
    throw std::logic_error("PhonePassword::clearPassword is not written yet");
}

void PhonePassword::playClick() {
    throw std::logic_error("PhonePassword::playClick is not written yet");
}

void PhonePassword::unlock() {
    throw std::logic_error("PhonePassword::unlock is not written yet");
}

void PhoneNumber::playClick() {
    throw std::logic_error("PhoneNumber::playClick is not written yet");
}
