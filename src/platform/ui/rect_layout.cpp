/*
 * Works out where an object lies on the screen by climbing its parents to the nearest canvas, then
 * applying each level's position, layout and scale on the way back down. The canvas supplies the
 * full screen and its scale factor, and each level hands its children a rectangle and a number of
 * pixels per unit. Nothing is cached, so a moved or rescaled ancestor shows in the next call, at
 * the cost of a climb per call.
 */
#include "platform/ui/rect_layout.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

namespace {
const ComponentRegistration<RectLayout> registration("RectLayout", [](auto& f) {
    f.add("anchorMin", &RectLayout::anchorMin)
        .add("anchorMax", &RectLayout::anchorMax)
        .add("pivot", &RectLayout::pivot)
        .add("sizeDelta", &RectLayout::sizeDelta);
});

Vec2 times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 planarScale(const SceneObject& object) {
    Vec3 s = object.transform().localScale();
    return {s.x, s.y};
}

Vec2 planarPosition(const SceneObject& object) {
    Vec3 p = object.transform().localPosition();
    return {p.x, p.y};
}

// The rectangle of a layout in its parent's placement, before its own scale.
ScreenRect layoutRect(const RectLayout& layout, const ScreenPlacement& parent, Vec2 position) {
    // Example: in an 800x600 parent at the origin with 2 pixels per unit, centred anchors and
    // pivot, sizeDelta 100x100 and position (10, 0) give a size of 200x200, a pivot at (420, 300)
    // and a minimum corner at (320, 200).
    Vec2 anchorsMin = parent.rect.min + times(parent.rect.size, layout.anchorMin);
    Vec2 anchorsSize = times(parent.rect.size, layout.anchorMax - layout.anchorMin);
    Vec2 size = anchorsSize + times(layout.sizeDelta, parent.pixelsPerUnit);
    Vec2 pivotAt =
        anchorsMin + times(anchorsSize, layout.pivot) + times(position, parent.pixelsPerUnit);
    return {pivotAt - times(size, layout.pivot), size};
}

// Scales a rectangle about a point given as fractions of its size.
ScreenRect scaledAbout(ScreenRect rect, Vec2 fraction, Vec2 scale) {
    // The chosen point keeps its place: a width of 100 starting at 0, scaled by 2 about 0.5,
    // becomes 200 starting at -50.
    Vec2 fixed = rect.min + times(rect.size, fraction);
    Vec2 size = times(rect.size, scale);
    return {fixed - times(size, fraction), size};
}
} // namespace

Vec2 RectLayout::anchoredPosition() const {
    return planarPosition(object());
}

void RectLayout::setAnchoredPosition(Vec2 position) {
    // The depth is read back and kept, since the layout only owns x and y.
    Vec3 p = object().transform().localPosition();
    object().transform().setLocalPosition({position.x, position.y, p.z});
}

std::optional<ScreenRect> RectLayout::screenRect(int screenWidth, int screenHeight) const {
    std::optional<ScreenPlacement> placement =
        screenPlacementOf(object(), screenWidth, screenHeight);
    return placement ? std::optional<ScreenRect>(placement->rect) : std::nullopt;
}

std::optional<ScreenRect> RectLayout::screenRect() const {
    const InputState& input = runtime().input();
    return screenRect(input.screenWidth, input.screenHeight);
}

std::optional<ScreenPlacement> screenPlacementOf(const SceneObject& object, int screenWidth,
                                                 int screenHeight) {
    // A canvas ends the climb, so one nested in another ignores the placement of everything above
    // it.
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        float scale = canvas->scaleFactor(screenWidth, screenHeight);
        return ScreenPlacement{
            {{0, 0}, {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}},
            {scale, scale}};
    }
    if (!object.parent()) {
        return std::nullopt;
    }
    std::optional<ScreenPlacement> parent =
        screenPlacementOf(*object.parent(), screenWidth, screenHeight);
    if (!parent) {
        return std::nullopt;
    }
    Vec2 scale = planarScale(object);
    Vec2 position = planarPosition(object);
    ScreenRect rect;
    if (const RectLayout* layout = object.getComponent<RectLayout>()) {
        rect = scaledAbout(layoutRect(*layout, *parent, position), layout->pivot, scale);
    } else {
        ScreenRect moved{parent->rect.min + times(position, parent->pixelsPerUnit),
                         parent->rect.size};
        rect = scaledAbout(moved, {0.5f, 0.5f}, scale);
    }
    // The object's own scale goes in here and not into its own offset, which stays in the parent's
    // units; a canvas scale of 2 and a local scale of 0.5 leave children 1 pixel per unit.
    return ScreenPlacement{rect, times(parent->pixelsPerUnit, scale)};
}

} // namespace engine
