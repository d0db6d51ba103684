#pragma once

#include "platform/content/field.hpp"
#include "platform/math.hpp"
#include "platform/ui/rect_layout.hpp"

#include <optional>

namespace engine {

class Canvas;

// Something drawn on a canvas: an image, a text or a texture widget. Widgets draw in tree order
// (a later sibling over an earlier one, a child over its parent). The component's enabled flag
// is its visibility; a widget is drawn and hit only while it is enabled, its object is active in
// the hierarchy and a canvas is above it. Pointer ray casts hit it while `raycastTarget` is set.
// Its layer is its object's layer (the interface layer is kInterfaceLayer).
class Widget : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Drawn after everything else, whatever canvas it sits on and over the blur too: a
    // full-screen fade whose alpha is the screen's darkness.
    bool drawAboveAll = false;

    bool visible() const { return isActiveAndEnabled(); }
    // The widget's rectangle in pixels on the current screen, or nothing off a canvas.
    std::optional<ScreenRect> screenRect() const;
    Canvas* canvas() const;
};

// The fields every widget shares, for the registrations of the concrete kinds.
template <class T> void describeWidget(Fields<T>& f) {
    f.add("color", &T::color)
        .add("raycastTarget", &T::raycastTarget)
        .add("drawAboveAll", &T::drawAboveAll);
}

} // namespace engine
