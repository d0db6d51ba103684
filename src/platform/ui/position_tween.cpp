/*
 * Slides an object along the straight line between two local positions by turning elapsed game
 * time into a factor and bending it with a curve. Starting a play stores the direction, the factor
 * it starts from and the time it starts at; each tick works out the factor afresh from these, so
 * frame lengths add up no error. At the end the component disables itself, then tells its
 * listeners.
 */
#include "platform/ui/position_tween.hpp"

#include "platform/scene/scene_object.hpp"
#include "platform/ui/operations.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const EnumRegistration<TweenCurve> curves("TweenCurve", {{"Linear", TweenCurve::Linear},
                                                         {"EaseIn", TweenCurve::EaseIn},
                                                         {"EaseOut", TweenCurve::EaseOut},
                                                         {"EaseInOut", TweenCurve::EaseInOut}});

const ComponentRegistration<PositionTween> registration("PositionTween", [](auto& f) {
    PositionTween::describe(f);
});

const OperationRegistration<PositionTween> operations([](auto& ops) {
    ops.add("playForward", &PositionTween::playForward)
        .add("playReverse", &PositionTween::playReverse);
});

float withinZeroToOne(float f) {
    // NaN is caught first because clamp's comparisons are false for it and would hand it back.
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}
} // namespace

void PositionTween::describe(Fields<PositionTween>& f) {
    f.add("from", &PositionTween::from)
        .add("to", &PositionTween::to)
        .add("duration", &PositionTween::duration)
        .add("startDelay", &PositionTween::startDelay)
        .add("curve", &PositionTween::curve)
        .add("factor", &PositionTween::factor_);
}

float PositionTween::curved(float f) const {
    f = withinZeroToOne(f);
    switch (curve) {
    case TweenCurve::Linear:
        return f;
    case TweenCurve::EaseIn:
        return f * f;
    case TweenCurve::EaseOut:
        return 1 - (1 - f) * (1 - f);
    // Slow at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
    case TweenCurve::EaseInOut:
        return f * f * (3 - 2 * f);
    }
    return f;
}

void PositionTween::playForward() {
    play(true);
}

void PositionTween::playReverse() {
    play(false);
}

void PositionTween::play(bool forward) {
    forward_ = forward;
    // A tween that is already enabled is only re-timed here, from the factor it has reached and
    // with the start delay again.
    start();
    if (!enabled()) {
        // The play has just been set up; enabling must not start it a second time.
        enabling_ = true;
        setEnabled(true);
        enabling_ = false;
    }
}

void PositionTween::setFactor(float factor) {
    factor_ = withinZeroToOne(factor);
    apply();
}

void PositionTween::onEnable() {
    if (!enabling_) {
        start();
    }
}

void PositionTween::start() {
    factor_ = withinZeroToOne(factor_);
    startFactor_ = factor_;
    startTime_ = gameTime() + std::max(0.0f, startDelay);
}

void PositionTween::tick() {
    double elapsed = gameTime() - startTime_;
    if (elapsed < 0) {
        return; // still in the start delay
    }
    float progress = duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
    // In reverse from 0.5 with a duration of 2, half a second gives 0.5 - 0.25 = 0.25, and one
    // second reaches 0.
    factor_ = forward_ ? std::min(1.0f, startFactor_ + progress)
                       : std::max(0.0f, startFactor_ - progress);
    apply();
    // Exact comparison works because min and max return the bound itself once it is passed.
    if (factor_ == (forward_ ? 1.0f : 0.0f)) {
        // Disabling comes before notifying, so a listener that starts another play is not switched
        // off again afterwards.
        setEnabled(false);
        onFinished.notify(object().name() + ".PositionTween.onFinished");
    }
}

void PositionTween::apply() {
    float c = curved(factor_);
    object().transform().setLocalPosition(from + (to - from) * c);
}

} // namespace engine
