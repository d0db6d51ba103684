#pragma once

#include "platform/handle.hpp"
#include "platform/math.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/image.hpp"

// The pulse of a door's glow: its alpha follows the application clock, so all glows pulse in
// step: up from 0.16 to maxLight in a second, held for 1.4 seconds, down in a second. The pulse
// goes to the object's sprite renderer, or to its image when it has no sprite renderer.
class DoorLight : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    float maxLight = 1;

    void onFirstFrame() override;
    void tick() override;

    // The pulse factor at a clock time: a triangle wave between 0 and 1.7, clamped to 0..1.
    static float pulse(double seconds);

private:
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Color color1;
    engine::Color color2;
};

// A fast, faint blink of an interface image: alpha up to a quarter of maxLight and back in half
// a second.
class CursorLight : public engine::Behaviour {
public:
    float maxLight = 1;

    void onFirstFrame() override;
    void tick() override;

    static float pulse(double seconds);

private:
    engine::Ref<engine::Image> sr;
    engine::Color color1;
    engine::Color color2;
};
