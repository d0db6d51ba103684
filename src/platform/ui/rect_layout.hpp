#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <optional>

namespace engine {

class SceneObject;

// A rectangle on the screen in pixels, origin bottom-left, y up.
struct ScreenRect {
    Vec2 min;
    Vec2 size;

    Vec2 max() const { return min + size; }
    Vec2 centre() const { return min + size * 0.5f; }
    // Edges count as inside.
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    friend bool operator==(ScreenRect, ScreenRect) = default;
};

// The layout of a widget inside its parent's rectangle, in canvas units (see Canvas):
//  - anchorMin/anchorMax: fractions of the parent's rectangle that the widget's corners follow
//    (equal anchors pin a point, different anchors stretch with the parent);
//  - sizeDelta: the size beyond the anchored span (the whole size when the anchors are equal);
//  - pivot: the point of the widget (fractions of its own size) that the anchored position puts;
//  - the anchored position is the object's local position (x, y): the pivot's offset from the
//    anchors' reference point, so position tweens and content's "position" move widgets.
// The object's local scale scales the widget and its children about its pivot.
class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // The widget's rectangle in screen pixels, or nothing when it is not under a canvas.
    std::optional<ScreenRect> screenRect(int screenWidth, int screenHeight) const;
    // The same for the current screen size of the input state.
    std::optional<ScreenRect> screenRect() const;
};

// Where an object under a canvas lies on the screen, in pixels: its rectangle and the pixels per
// canvas unit at its depth (the canvas scale times the local scales down to it). An object
// without a RectLayout fills its parent's rectangle, moved by its local position.
struct ScreenPlacement {
    ScreenRect rect;
    Vec2 pixelsPerUnit{1, 1};
};

// The placement of any object on a screen of that size, or nothing when no canvas is above it.
std::optional<ScreenPlacement> screenPlacementOf(const SceneObject& object, int screenWidth,
                                                 int screenHeight);

} // namespace engine
