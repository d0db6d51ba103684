#pragma once

#include "platform/content/field.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/notifier.hpp"

namespace engine {

enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut };

// Moves its object's local position between `from` (factor 0) and `to` (factor 1) over
// `duration` seconds of game time, after `startDelay` seconds. Playing goes from where it stands:
// playing in reverse half-way goes back from the half-way factor, over half the duration.
//
// The component's enabled flag means "playing": a play enables it, reaching the end disables it
// and notifies onFinished. As in the toolkits, a tween that starts enabled (content's default)
// plays forward from its factor when its object becomes active; content gives "enabled": false
// for a tween that waits to be played. While playing it writes the position every frame.
class PositionTween : public Behaviour {
public:
    Vec3 from;
    Vec3 to;
    float duration = 1;
    float startDelay = 0;
    TweenCurve curve = TweenCurve::Linear;

    Notifier<> onFinished;

    void playForward();
    void playReverse();
    void play(bool forward);
    // Jumps to a factor and writes the position, without playing.
    void setFactor(float factor);
    void resetToBeginning() { setFactor(0); }

    float factor() const { return factor_; }
    bool playingForward() const { return forward_; }
    bool isPlaying() const { return isActiveAndEnabled(); }
    // The curve applied to a factor.
    float curved(float factor) const;

    void onEnable() override;
    void tick() override;

    static void describe(Fields<PositionTween>& f);

private:
    void start();
    void apply();

    float factor_ = 0;
    bool forward_ = true;
    bool enabling_ = false;
    double startTime_ = 0;
    float startFactor_ = 0;
};

} // namespace engine
