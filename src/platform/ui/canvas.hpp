#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

namespace engine {

// How a canvas turns its reference units into screen pixels.
enum class CanvasScaleMode {
    MatchHeight,       // scale = screen height / reference height
    MatchWidth,        // scale = screen width / reference width
    ConstantPixelSize, // one unit is one pixel
};

// The root of a screen-space interface: every widget below it (in the scene tree) is laid out
// in its units and drawn over the world. The canvas's own rectangle is the whole screen. Widgets
// of a disabled canvas, or one on an inactive object, are neither drawn nor hit.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchHeight;
    // Canvases with a higher order are drawn on top of (and hit before) lower ones; equal orders
    // keep tree order.
    int sortOrder = 0;

    // Screen pixels per canvas unit for a screen of that size.
    float scaleFactor(int screenWidth, int screenHeight) const;
};

// The nearest canvas on the object or its ancestors, or nullptr.
Canvas* canvasOf(const SceneObject& object);

} // namespace engine
