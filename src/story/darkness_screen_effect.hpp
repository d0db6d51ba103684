#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/image.hpp"

// The darkness overlay: a full-screen black image above the game view whose alpha is the
// screen's darkness (0 shows the scene, 1 hides it). It can be set at once, faded linearly, or
// made to flicker like a failing lamp, with the flicker sound of its object's audio source. Only
// one fade or flicker runs at a time: each start stops what runs.
class DarcScreenEffect : public engine::Behaviour {
public:
    // Safe access to the registered overlay, which may be absent (never registered, or its
    // object destroyed): then SetDarcScreen does nothing, and stopping, fading or flickering
    // log "Coroutines can't be stopped." and do nothing more.
    class Access {
    public:
        explicit Access(engine::Ref<DarcScreenEffect> overlay) : overlay_(std::move(overlay)) {}
        explicit operator bool() const { return static_cast<bool>(overlay_); }
        DarcScreenEffect* get() const { return overlay_.getIfAlive(); }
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
        engine::Ref<DarcScreenEffect> overlay_;
    };

    // The overlay image: the image of this behaviour's own object, found on create.
    engine::Ref<engine::Image> image;
    // Elapsed time of the fade or flicker that runs.
    float deltaTime = 0;

    static Access Instance();

    void onCreate() override;

    // Sets the overlay to black with this alpha; nothing without an image.
    void SetDarcScreen(float dark);
    // Stops what runs, then fades linearly from _from to `to` over `duration` seconds; the first
    // change comes one frame later, the last may pass `to` by one frame's share.
    void FadeOut(float duration, float _from, float to);
    void FadeOutStat(float duration, float _from, float to) { FadeOut(duration, _from, to); }
    // Stops what runs, then flickers for `duration` seconds and ends transparent.
    void StartBlinking(float duration);
    void StartBlinkingStat(float duration) { StartBlinking(duration); }
    // Stops the fade or flicker where it stands; the darkness keeps its last value.
    void StopAll();

    engine::Sequence Fade(float duration, float _from, float to);
    engine::Sequence IE_Lighter(float duration);

    // The overlay's current alpha (its darkness), 0 without an image.
    float darkness() const;

private:
    static engine::Ref<DarcScreenEffect> instance;
};
