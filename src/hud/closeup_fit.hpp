#pragma once

#include "platform/scene/behaviour.hpp"

// Keeps the close-ups clear of the HUD's corner buttons (the bag and the phone at the bottom
// left, the gear at the top right), which stay usable during a close-up: full size where the
// canvas is wide enough for them to pass between the corners (16:9 and wider), smaller about the
// screen's middle on a narrower one (4:3), so that the picture clears both corners vertically.
class CloseUpFit : public engine::Behaviour {
public:
    // Canvas units wide from which the full size clears the corner buttons.
    float clearWidth = 1276;
    // The scale on a narrower canvas.
    float narrowScale = 0.78f;

    void tick() override;
};
