#include "story/scene_effects.hpp"

#include <stdexcept>

void OnOffClock::onFirstFrame() {
    throw std::logic_error("OnOffClock::onFirstFrame is not written yet");
}

engine::Sequence OnOffClock::Timer() {
    throw std::logic_error("OnOffClock::Timer is not written yet");
}

void Rotate::tick() {
    throw std::logic_error("Rotate::tick is not written yet");
}

void TriggerChangeSound::onFirstFrame() {
    throw std::logic_error("TriggerChangeSound::onFirstFrame is not written yet");
}

void TriggerChangeSound::playChangeSound() {
    throw std::logic_error("TriggerChangeSound::playChangeSound is not written yet");
}

void EnableAnimator::onFirstFrame() {
    throw std::logic_error("EnableAnimator::onFirstFrame is not written yet");
}
