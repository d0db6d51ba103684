/*
 * Pulses the alpha of glows and cursor hints. On the first frame each behaviour finds its picture
 * and stores two colours that differ only in alpha; each tick then blends between them by a factor
 * computed from the application clock. No phase is kept per object, so nothing has to be reset or
 * synchronised.
 */
#include "hud/hint_glows.hpp"

#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <cmath>

namespace {
// The clock folded into a triangle wave that rises from 0 to `top` and falls back, repeating.
float triangle(double seconds, double top) {
    // A full cycle lasts twice top. With top 1.7 and a clock of 2.9, the phase is past the peak
    // and gives 3.4 - 2.9 = 0.5.
    double phase = std::fmod(seconds, 2 * top);
    return static_cast<float>(phase <= top ? phase : 2 * top - phase);
}

engine::Color mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
} // namespace

float DoorLight::pulse(double seconds) {
    // The wave passes 1 at 1.0 seconds and comes back to it at 2.4, and the clamp flattens the
    // part between into the hold.
    return std::clamp(triangle(seconds, 1.7), 0.0f, 1.0f);
}

void DoorLight::onFirstFrame() {
    sr = object().getComponent<engine::SpriteRenderer>();
    if (image) {
        // The colour comes from this object's own image; one set elsewhere serves if it has none.
        if (auto* own = object().getComponent<engine::Image>()) {
            image = own;
        }
    } else if (!sr) {
        // A glow drawn by an interface image alone pulses that image.
        image = object().getComponent<engine::Image>();
    }
    engine::Color base;
    // A linked image supplies the base colour even when there is a sprite renderer, though tick()
    // then writes the result to the renderer.
    if (image) {
        base = image->color;
    } else if (sr) {
        base = sr->color;
    } else {
        engine::Log::warning("DoorLight on " + object().name() +
                             ": no sprite renderer or image to pulse");
        // Both handles are null here, so tick() finds nothing to write.
        return;
    }
    color1 = {base.r, base.g, base.b, 0.16f};
    color2 = {base.r, base.g, base.b, maxLight};
}

void DoorLight::tick() {
    const engine::Color pulsed = mix(color1, color2, pulse(applicationTime()));
    if (auto* renderer = sr.getIfAlive()) {
        renderer->color = pulsed;
    } else if (auto* widget = image.getIfAlive()) {
        widget->color = pulsed;
    }
}

float CursorLight::pulse(double seconds) {
    // The peak of 0.25 lies below 1, so the clamp changes nothing here. At 0.4 seconds the factor
    // is 0.5 - 0.4 = 0.1.
    return std::clamp(triangle(seconds, 0.25), 0.0f, 1.0f);
}

void CursorLight::onFirstFrame() {
    sr = object().getComponent<engine::Image>();
    if (!sr) {
        engine::Log::warning("CursorLight on " + object().name() + ": no image to pulse");
        return;
    }
    const engine::Color base = sr->color;
    color1 = {base.r, base.g, base.b, 0};
    color2 = {base.r, base.g, base.b, maxLight};
}

void CursorLight::tick() {
    // The handle is checked on each tick because the image can be destroyed while this behaviour
    // still runs.
    if (auto* widget = sr.getIfAlive()) {
        widget->color = mix(color1, color2, pulse(applicationTime()));
    }
}

namespace {
const engine::ComponentRegistration<DoorLight> doorLight("DoorLight", [](auto& f) {
    f.add("image", &DoorLight::image).add("maxLight", &DoorLight::maxLight);
});
const engine::ComponentRegistration<CursorLight> cursorLight("CursorLight", [](auto& f) {
    f.add("maxLight", &CursorLight::maxLight);
});
} // namespace
