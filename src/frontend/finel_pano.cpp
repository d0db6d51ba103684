/*
 * Shifts the picture left by regularSpeed times the frame time on each tick, until its local x
 * reaches the end point and rightBorder stops it.
 */
#include "frontend/finel_pano.hpp"

#include "frontend/horizontal_move.hpp"
#include "platform/content/field.hpp"

namespace {

const engine::ComponentRegistration<FinelPano> registration("FinelPano", [](auto& f) {
    f.add("regularSpeed", &FinelPano::regularSpeed).add("rightBorder", &FinelPano::rightBorder);
});
const engine::ComponentRegistration<ShowWindow> windowRegistration("ShowWindow");

// Where the final picture's scroll ends.
constexpr float kEndPoint = -1370;

} // namespace

void FinelPano::tick() {
    if (localX(object()) >= kEndPoint && !rightBorder) {
        moveWorldX(object(), -regularSpeed * frameTime());
    }
    // Tested after the move, so the last step may overshoot: under an unscaled parent, -1369.5
    // with a step of 0.8 rests at -1370.3.
    if (localX(object()) <= kEndPoint) {
        rightBorder = true;
    }
}
