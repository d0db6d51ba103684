#pragma once

#include "platform/math.hpp"
#include "platform/ui/rect_layout.hpp"

namespace engine {

// One finger's pointer as a widget handler sees it.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;      // pixels, origin bottom-left
    Vec2 pressPosition; // where the finger went down
    int screenWidth = 0;
    int screenHeight = 0;
};

// The part of a component that reacts to the pointer (buttons, toggles, sliders, click
// triggers). The pointer events find it on the object of the top-most widget hit, or the nearest
// ancestor that has one; every accepting handler on that object receives the events. A click is
// a release over the same object that took the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // Whether it takes pointer events now (enabled, active, and interactable where it has that).
    virtual bool acceptsPointer() const = 0;

    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerDrag(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void pointerClick(const PointerEvent&) {}
    // The mouse rests over it (desktop), or no longer does.
    virtual void pointerEnter() {}
    virtual void pointerExit() {}
};

} // namespace engine
