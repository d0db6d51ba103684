#include "hud/closeup_fit.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"

namespace {

const engine::ComponentRegistration<CloseUpFit> registration("CloseUpFit", [](auto& f) {
    f.add("clearWidth", &CloseUpFit::clearWidth).add("narrowScale", &CloseUpFit::narrowScale);
});

const engine::Canvas* canvasAbove(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        if (const auto* canvas = o->getComponent<engine::Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace

void CloseUpFit::tick() {
    const engine::InputState& input = runtime().input();
    const engine::Canvas* canvas = canvasAbove(object());
    if (canvas == nullptr || input.screenWidth <= 0 || input.screenHeight <= 0) {
        return;
    }
    const float unitsWide =
        input.screenWidth / canvas->scaleFactor(input.screenWidth, input.screenHeight);
    const float scale = unitsWide >= clearWidth ? 1.0f : narrowScale;
    object().transform().setLocalScale({scale, scale, 1});
}
