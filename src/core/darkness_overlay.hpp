#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

// The darkness overlay as every layer of the game reaches it: a full-screen black image above
// the game view whose alpha is the screen's darkness (0 shows the scene, 1 hides it). The overlay
// itself is the story's DarcScreenEffect; rooms, close-ups, sounds and the start-up only need
// this face, so they need nothing of the story.
class DarknessOverlay : public engine::Behaviour {
public:
    // Safe access to the running overlay, which may be absent (never created, or its object
    // destroyed): then SetDarcScreen does nothing, and stopping, fading or flickering log
    // "Coroutines can't be stopped." and do nothing more.
    class Access {
    public:
        explicit Access(engine::Ref<DarknessOverlay> overlay) : overlay_(std::move(overlay)) {}
        explicit operator bool() const { return static_cast<bool>(overlay_); }
        DarknessOverlay* get() const { return overlay_.getIfAlive(); }
        Access* operator->() { return this; }

        void SetDarcScreen(float dark);
        void FadeOut(float duration, float _from, float to);
        void FadeOutStat(float duration, float _from, float to) { FadeOut(duration, _from, to); }
        void StartBlinking(float duration);
        void StartBlinkingStat(float duration) { StartBlinking(duration); }
        void StopAll();
        // 0 when there is no overlay.
        float darkness() const;

    private:
        engine::Ref<DarknessOverlay> overlay_;
    };

    // The overlay of the running game (the first one created; a destroyed one counts as absent).
    static Access Instance();

    // Sets the overlay to black with this alpha.
    virtual void SetDarcScreen(float dark) = 0;
    // Stops what runs, then fades linearly from _from to `to` over `duration` seconds.
    virtual void FadeOut(float duration, float _from, float to) = 0;
    // Stops what runs, then flickers for `duration` seconds and ends transparent.
    virtual void StartBlinking(float duration) = 0;
    // Stops the fade or flicker where it stands; the darkness keeps its last value.
    virtual void StopAll() = 0;
    // The overlay's current alpha (its darkness).
    virtual float darkness() const = 0;

protected:
    // Makes this the running overlay unless another one already is; false when one is.
    bool becomeTheOverlay();
};
