/*
 * Turns the screen's pixel size into canvas units on each tick, has fitOn compute a scale and an
 * upward shift from them, and writes the scale to the transform and the shift to the layout's
 * vertical anchors. fitOn works from its arguments and the configured fields alone, so it can be
 * evaluated for a canvas size without a scene.
 */
#include "hud/closeup_fit.hpp"

#include "core/settings_file.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_layout.hpp"

#include <algorithm>

namespace {

const engine::ComponentRegistration<CloseUpFit> registration("CloseUpFit", [](auto& f) {
    f.add("size", &CloseUpFit::size)
        .add("bottomClear", &CloseUpFit::bottomClear)
        .add("largeBottomClear", &CloseUpFit::largeBottomClear)
        .add("topClear", &CloseUpFit::topClear)
        .add("topCorner", &CloseUpFit::topCorner);
});

} // namespace

CloseUpFit::Fit CloseUpFit::fitOn(float unitsWide, float unitsHigh, bool largeSubtitles) const {
    const float bottom = largeSubtitles ? largeBottomClear : bottomClear;
    const float free = unitsHigh - bottom - topClear;
    float scale = std::min(1.0f, free / size.y);
    // Between the top corners, or low enough to pass under them.
    const bool meetsTheCorners = scale * size.x > unitsWide - 2 * topCorner.x &&
                                 bottom + scale * size.y > unitsHigh - topCorner.y;
    if (meetsTheCorners) {
        const float between = (unitsWide - 2 * topCorner.x) / size.x;
        const float under = (unitsHigh - topCorner.y - bottom) / size.y;
        // Clearing one of the two limits is enough, so the larger scale wins. On a 960 by 720
        // canvas with the default fields and normal subtitles, between is 704/768 = 0.917 and
        // under is 448/576 = 0.778, so the scale becomes 0.917.
        scale = std::min(scale, std::max(between, under));
    }
    // Keeps the scale positive when the clear bands leave no height, as free is then zero or
    // negative.
    scale = std::max(scale, 0.1f);
    // The lift is the close-up's centre measured from mid-screen: 144 + 264 - 360 = 48 units in
    // the example above.
    return {scale, bottom + scale * size.y / 2 - unitsHigh / 2};
}

void CloseUpFit::tick() {
    const engine::InputState& input = runtime().input();
    const engine::Canvas* canvas = engine::canvasOf(object());
    auto* layout = object().getComponent<engine::RectLayout>();
    if (canvas == nullptr || layout == nullptr || input.screenWidth <= 0 ||
        input.screenHeight <= 0) {
        return;
    }
    const float perUnit = canvas->scaleFactor(input.screenWidth, input.screenHeight);
    const float unitsHigh = input.screenHeight / perUnit;
    const Fit fit =
        fitOn(input.screenWidth / perUnit, unitsHigh, SettingsFile::current().largeSubtitles);
    object().transform().setLocalScale({fit.scale, fit.scale, 1});
    // Captured once as the base; adding the lift to the current anchors would push the close-up
    // further on each tick.
    if (!baseAnchorMinMax_) {
        baseAnchorMinMax_ = engine::Vec2{layout->anchorMin.y, layout->anchorMax.y};
    }
    // Anchors are fractions, so the lift is divided by the canvas height. Moving both by the same
    // amount shifts the layout without stretching it.
    layout->anchorMin.y = baseAnchorMinMax_->x + fit.lift / unitsHigh;
    layout->anchorMax.y = baseAnchorMinMax_->y + fit.lift / unitsHigh;
}
