/*
 * Blinks a renderer from a sequence, turns an object a little each frame, alternates two sounds on
 * request and sets an animator's state from saved progress. Registration exposes these behaviours
 * to scene content by name. The first-frame methods prepare what follows: the blinking starts
 * there, and the sound list is empty until it has run.
 */
#include "story/scene_effects.hpp"

#include "core/save_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field.hpp"
#include "platform/math.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

#include <stdexcept>

namespace {

const engine::ComponentRegistration<OnOffClock> clockRegistration("OnOffClock", [](auto& f) {
    f.add("time", &OnOffClock::time).add("clock", &OnOffClock::clock);
});
const engine::ComponentRegistration<Rotate> rotateRegistration("Rotate");
const engine::ComponentRegistration<TriggerChangeSound>
    soundRegistration("TriggerChangeSound",
                      [](auto& f) { f.add("changed", &TriggerChangeSound::changed); });
const engine::OperationRegistration<TriggerChangeSound> soundOperations([](auto& ops) {
    ops.add("playChangeSound", &TriggerChangeSound::playChangeSound);
});
const engine::ComponentRegistration<EnableAnimator> animatorRegistration("EnableAnimator");

constexpr double kClockHalfPeriod = 0.5;
constexpr float kTurnRate = 10; // degrees per second

} // namespace

void OnOffClock::onFirstFrame() {
    startSequence("Timer", Timer());
}

engine::Sequence OnOffClock::Timer() {
    // Nothing in this loop lowers time, so it works as a switch and not as a countdown. It is read
    // once per full second; setting it to 0 lets the current second finish and leaves the face
    // hidden.
    while (time > 0) {
        if (engine::Renderer* face = clock.getIfAlive()) {
            face->setEnabled(true);
        }
        co_await engine::waitSeconds(kClockHalfPeriod);
        if (engine::Renderer* face = clock.getIfAlive()) {
            face->setEnabled(false);
        }
        co_await engine::waitSeconds(kClockHalfPeriod);
    }
}

void Rotate::tick() {
    engine::Transform& own = object().transform();
    // Multiplying on the right applies the turn in the object's own frame, so a tilted object
    // still spins about its own up axis. A frame of 0.02 s adds 0.2 degrees.
    own.setLocalRotation(own.localRotation() *
                         engine::Quat::axisAngle(engine::kUp, kTurnRate * frameTime()));
}

void TriggerChangeSound::onFirstFrame() {
    aSources.clear();
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) {
        aSources.emplace_back(source);
    }
}

void TriggerChangeSound::playChangeSound() {
    const std::size_t which = changed ? 1 : 0;
    // With fewer than two sources the trigger that asks for a missing one plays nothing.
    if (which < aSources.size()) {
        if (engine::AudioSource* source = aSources[which].getIfAlive()) {
            source->play();
        }
    }
    // The flip happens even when nothing played, so an object with a single source sounds on every
    // second trigger.
    changed = !changed;
}

void EnableAnimator::onFirstFrame() {
    // The saved state is read once, here; a later change does not reach this animator through this
    // behaviour.
    engine::Animator* animator = object().getComponent<engine::Animator>();
    if (animator == nullptr) {
        throw std::runtime_error("EnableAnimator on '" + object().name() +
                                 "' needs an Animator on the same object");
    }
    // Once the wardrobe's first visit is recorded, what moved there stands still.
    animator->setEnabled(!SaveManager::getInstance().isLoaded3());
}
