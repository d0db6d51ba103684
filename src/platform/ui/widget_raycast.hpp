#pragma once

#include "platform/math.hpp"
#include "platform/ui/rect_layout.hpp"

#include <vector>

namespace engine {

class Canvas;
class SceneObject;
class Widget;
class World;

// A widget under a screen point. The pointers are valid for the rest of the frame.
struct WidgetHit {
    SceneObject* object = nullptr;
    Widget* widget = nullptr;
    ScreenRect rect;
    int layer() const;
};

// A widget to draw this frame, with its rectangle in pixels.
struct WidgetDraw {
    Widget* widget = nullptr;
    Canvas* canvas = nullptr;
    ScreenRect rect;
};

// Every visible widget (enabled, active in the hierarchy, under an enabled canvas), back to
// front: canvases by sort order, then tree order, a child over its parent and a later sibling
// over an earlier one.
std::vector<WidgetDraw> widgetsInDrawOrder(const World& world, int screenWidth, int screenHeight);

// Every visible widget with raycastTarget set whose rectangle contains the point, top-most
// first. The screen size is the input state's unless given.
std::vector<WidgetHit> raycastWidgets(const World& world, Vec2 screenPoint);
std::vector<WidgetHit> raycastWidgets(const World& world, Vec2 screenPoint, int screenWidth,
                                      int screenHeight);

} // namespace engine
