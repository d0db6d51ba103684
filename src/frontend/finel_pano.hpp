#pragma once

#include "platform/scene/behaviour.hpp"

// A wide final picture that scrolls left once, at a constant speed, to its end point and rests.
class FinelPano : public engine::Behaviour {
public:
    float regularSpeed = 50;
    // Set once the end point is reached; the picture stays still from then on.
    bool rightBorder = false;

    void tick() override;
};

// Only marks a scene object.
class ShowWindow : public engine::Behaviour {};
