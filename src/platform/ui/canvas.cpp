/*
 * Registers the canvas and its scale modes for content, works out how many screen pixels one
 * canvas unit covers, and finds the canvas an object belongs to by walking up its parents.
 */
#include "platform/ui/canvas.hpp"

#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
const EnumRegistration<CanvasScaleMode>
    modes("CanvasScaleMode", {{"MatchHeight", CanvasScaleMode::MatchHeight},
                              {"MatchWidth", CanvasScaleMode::MatchWidth},
                              {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}});

const ComponentRegistration<Canvas> registration("Canvas", [](auto& f) {
    f.add("referenceResolution", &Canvas::referenceResolution)
        .add("scaleMode", &Canvas::scaleMode)
        .add("sortOrder", &Canvas::sortOrder);
});
} // namespace

// With MatchHeight, a screen 1440 pixels high over the default reference height of 720 gives 2. A
// reference of zero or less falls back to 1, which avoids dividing by zero or a negative scale.
float Canvas::scaleFactor(int screenWidth, int screenHeight) const {
    switch (scaleMode) {
    case CanvasScaleMode::MatchHeight:
        return referenceResolution.y > 0 ? screenHeight / referenceResolution.y : 1.0f;
    case CanvasScaleMode::MatchWidth:
        return referenceResolution.x > 0 ? screenWidth / referenceResolution.x : 1.0f;
    case CanvasScaleMode::ConstantPixelSize:
        return 1.0f;
    }
    return 1.0f;
}

// The object itself is tried first, so a nested canvas wins over one further up.
Canvas* canvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (Canvas* canvas = o->getComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace engine
