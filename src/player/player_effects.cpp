// The viewer's three small effects: a shake of its position, a breathing nod of its pitch while
// the player is idle, and the full-screen blur.

#include "player/player_manager.hpp"

#include "platform/log.hpp"
#include "platform/render/blur_effect.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr float kShakeStrength = 0.1f; // metres per frame, at most
constexpr float kBreathDepth = 0.8f;   // degrees of nod
constexpr float kBreathSpeed = 0.5f;   // share of one way per second: two seconds each way

} // namespace

void PlayerManager::ShakePlayer(float duration) {
    startSequence("ShakeSomeTime", ShakeSomeTime(duration));
}

void PlayerManager::BreathPlayer() {
    startSequence("Breath", Breath());
}

void PlayerManager::SlowBlur(float from, float to, float duration) {
    startSequence("CSlowBlur", CSlowBlur(from, to, duration));
}

engine::Sequence PlayerManager::ShakeSomeTime(float duration) {
    engine::Transform& body = object().transform();
    const engine::Vec3 start = body.position();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += frameTime();
        co_await engine::nextFrame();
        // The offsets add up from frame to frame; the end puts the viewer back exactly.
        body.setPosition(body.position() + runtime().random().insideUnitSphere() * kShakeStrength);
    }
    body.setPosition(start);
}

engine::Sequence PlayerManager::Breath() {
    engine::Transform& body = object().transform();
    minimum = body.euler().pitch;
    maximum = minimum + kBreathDepth;
    co_await engine::nextFrame();
    for (;;) {
        const InputController::eState state =
            inputController ? inputController->CurrentState() : InputController::eState::NONE;
        if (state == InputController::eState::NONE && isAlive) {
            engine::Euler angles = body.euler();
            float& phase = t();
            angles.pitch = minimum + (maximum - minimum) * std::clamp(phase, 0.0f, 1.0f);
            body.setEuler(angles);
            phase += frameTime() * kBreathSpeed;
            if (phase > 1) {
                std::swap(minimum, maximum);
                phase = 0;
            }
        }
        if (state == InputController::eState::DRAG && isAlive) {
            minimum = body.euler().pitch;
            maximum = minimum + kBreathDepth;
        }
        co_await engine::nextFrame();
    }
}

engine::BlurEffect& PlayerManager::blurEffect() const {
    auto* blur = object().getComponent<engine::BlurEffect>();
    if (blur == nullptr) {
        throw std::runtime_error("PlayerManager on '" + object().name() +
                                 "' has no BlurEffect on its object");
    }
    return *blur;
}

void PlayerManager::Blur(float blurItem) {
    engine::BlurEffect& blur = blurEffect();
    if (blurItem > 0) {
        blur.setEnabled(true);
        blur.blurSize = blurItem;
    } else {
        blur.setEnabled(false);
    }
}

engine::Sequence PlayerManager::CSlowBlur(float from, float to, float duration) {
    if (!scenario) {
        engine::Log::warning("PlayerManager on '" + object().name() +
                             "': the blur ramp has no scenario to hold still");
    }
    co_await engine::nextFrame();
    float elapsed = 0;
    const float difference = to - from;
    while (elapsed < duration) {
        holdScenarioStill();
        co_await engine::nextFrame();
        elapsed += frameTime();
        // Not divided by the duration: the size moves by the difference per second.
        Blur(from + elapsed * difference);
    }
}
