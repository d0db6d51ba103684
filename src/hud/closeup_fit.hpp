#pragma once

#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"

#include <optional>

// Fits the close-ups (the room close-ups and the safe's panel, which the others borrow) between the
// subtitle band at the bottom and the top of the screen, so that a line never lies over a
// close-up's lower edge or its controls, and clear of the HUD's corner buttons that stay usable
// during a close-up: the bag and the phone at the bottom left (below the band), the close button
// and the gear in the top corners. On a screen too narrow for the close-up to pass between the top
// corners (4:3) it is drawn smaller. The lift goes through the layout's anchors, so the close-ups'
// own positions (their slides) are left to them.
class CloseUpFit : public engine::Behaviour {
public:
    // The close-up's size in canvas units.
    engine::Vec2 size{768, 576};
    // Canvas units kept clear along the bottom edge (the subtitle band and the bag's buttons),
    // with the normal and with the large subtitles.
    float bottomClear = 144;
    float largeBottomClear = 184;
    // Kept clear along the top edge.
    float topClear = 0;
    // The top corners' buttons, with a margin: how wide and how far down from the top.
    engine::Vec2 topCorner{128, 128};

    struct Fit {
        float scale = 1;
        // Canvas units up from the screen's middle.
        float lift = 0;
    };
    // The fit on a canvas of that many units.
    Fit fitOn(float unitsWide, float unitsHigh, bool largeSubtitles) const;

    void tick() override;

private:
    std::optional<engine::Vec2> baseAnchorMinMax_; // the layout's anchors' y, as built
};
