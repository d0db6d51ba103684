/*
 * Lists the widgets on screen in the order they are drawn, and finds those under a point by
 * walking that list backwards. A walk of the scene tree gathers enabled widgets into one group per
 * canvas, the groups are sorted by the canvas's sortOrder, and each widget then gets its
 * rectangle. Drawing order and hit order therefore agree.
 */
#include "platform/ui/widget_raycast.hpp"

#include "platform/runtime.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/widget.hpp"

#include <algorithm>

namespace engine {

namespace {
// The widgets of one canvas in tree order; a canvas inside another starts a group of its own.
struct CanvasGroup {
    Canvas* canvas = nullptr;
    std::vector<Widget*> widgets;
};

void collect(SceneObject& object, std::size_t group, std::vector<CanvasGroup>& groups) {
    // Returning here drops the whole subtree, so children of an inactive object need no check of
    // their ancestors.
    if (!object.activeSelf() || object.destroyQueued()) {
        return;
    }
    if (Canvas* canvas = object.getComponent<Canvas>()) {
        // A disabled canvas hides everything below it, nested canvases included.
        if (!canvas->enabled()) {
            return;
        }
        groups.push_back({canvas, {}});
        // Only this call's copy changes, so the object's siblings stay in the outer group. An
        // index is used because push_back may move the groups in memory.
        group = groups.size() - 1;
    }
    // SIZE_MAX means no canvas has been met yet; widgets up there are not drawn.
    if (group != SIZE_MAX) {
        for (Widget* widget : object.getComponents<Widget>()) {
            if (widget->enabled()) {
                groups[group].widgets.push_back(widget);
            }
        }
    }
    for (const auto& child : object.children()) {
        collect(*child, group, groups);
    }
}
} // namespace

int WidgetHit::layer() const {
    return object ? object->layer() : 0;
}

std::vector<WidgetDraw> widgetsInDrawOrder(const World& world, int screenWidth, int screenHeight) {
    std::vector<CanvasGroup> groups;
    for (const auto& root : world.roots()) {
        collect(*root, SIZE_MAX, groups);
    }
    // Stability matters: canvases with equal sortOrder keep their tree order, the later one on
    // top.
    std::stable_sort(groups.begin(), groups.end(), [](const CanvasGroup& a, const CanvasGroup& b) {
        return a.canvas->sortOrder < b.canvas->sortOrder;
    });
    std::vector<WidgetDraw> draws;
    for (const CanvasGroup& group : groups) {
        for (Widget* widget : group.widgets) {
            std::optional<ScreenPlacement> placement =
                screenPlacementOf(widget->object(), screenWidth, screenHeight);
            if (placement) {
                draws.push_back({widget, group.canvas, placement->rect});
            }
        }
    }
    return draws;
}

std::vector<WidgetHit> raycastWidgets(const World& world, Vec2 screenPoint) {
    const InputState& input = world.runtime().input();
    return raycastWidgets(world, screenPoint, input.screenWidth, input.screenHeight);
}

std::vector<WidgetHit> raycastWidgets(const World& world, Vec2 screenPoint, int screenWidth,
                                      int screenHeight) {
    std::vector<WidgetDraw> draws = widgetsInDrawOrder(world, screenWidth, screenHeight);
    std::vector<WidgetHit> hits;
    // Last drawn is top-most, so the first hit returned is the one in front.
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        if (it->widget->raycastTarget && it->rect.contains(screenPoint)) {
            hits.push_back({&it->widget->object(), it->widget, it->rect});
        }
    }
    return hits;
}

} // namespace engine
