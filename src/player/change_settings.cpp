#include "player/change_settings.hpp"

#include <stdexcept>

void ChangeSettings::updateSensitivity() {
    throw std::logic_error("ChangeSettings::updateSensitivity is not written yet");
}

void ChangeSettings::updateInversion() {
    throw std::logic_error("ChangeSettings::updateInversion is not written yet");
}

void ChangeSettings::onFirstFrame() {
    throw std::logic_error("ChangeSettings::onFirstFrame is not written yet");
}
