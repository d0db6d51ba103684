#pragma once

#include "core/darkness_overlay.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"
#include "platform/ui/image.hpp"

// The darkness overlay: a full-screen black image above the game view whose alpha is the
// screen's darkness (0 shows the scene, 1 hides it). It can be set at once, faded linearly, or
// made to flicker like a failing lamp, with the flicker sound of its object's audio source. Only
// one fade or flicker runs at a time: each start stops what runs. Everyone reaches it through
// DarknessOverlay::Instance() (DarcScreenEffect::Instance() is the same).
class DarcScreenEffect : public DarknessOverlay {
public:
    // The overlay image: the image of this behaviour's own object, found on create.
    engine::Ref<engine::Image> image;
    // Elapsed time of the fade or flicker that runs.
    float deltaTime = 0;

    void onCreate() override;

    // Sets the overlay to black with this alpha; nothing without an image.
    void SetDarcScreen(float dark) override;
    // Stops what runs, then fades linearly from _from to `to` over `duration` seconds; the first
    // change comes one frame later, the last may pass `to` by one frame's share.
    void FadeOut(float duration, float _from, float to) override;
    void FadeOutStat(float duration, float _from, float to) { FadeOut(duration, _from, to); }
    // Stops what runs, then flickers for `duration` seconds and ends transparent.
    void StartBlinking(float duration) override;
    void StartBlinkingStat(float duration) { StartBlinking(duration); }
    // Stops the fade or flicker where it stands; the darkness keeps its last value.
    void StopAll() override;

    engine::Sequence Fade(float duration, float _from, float to);
    engine::Sequence IE_Lighter(float duration);

    // The overlay's current alpha (its darkness), 0 without an image.
    float darkness() const override;
};
