/*
 * Switches off pointer hits on the widgets of a closing panel and remembers exactly those, so that
 * opening it switches on the same ones and no others.
 */
#include "hud/sliding_panel.hpp"

namespace {

void collectTargets(engine::SceneObject& object, std::vector<engine::Ref<engine::Widget>>& out) {
    for (engine::Widget* widget : object.getComponents<engine::Widget>()) {
        if (widget->raycastTarget) {
            out.emplace_back(widget);
        }
    }
    for (const auto& child : object.children()) {
        collectTargets(*child, out);
    }
}

} // namespace

void SlidingPanel::takePointer(engine::SceneObject* panel, bool open) {
    if (open) {
        for (const engine::Ref<engine::Widget>& widget : letThrough_) {
            if (widget) {
                widget->raycastTarget = true;
            }
        }
        letThrough_.clear();
        return;
    }
    // Callers may report the closed state every frame: once widgets are remembered, a repeat
    // returns before the walk through the panel's children.
    if (panel == nullptr || !letThrough_.empty()) {
        return; // already letting the pointer through
    }
    collectTargets(*panel, letThrough_);
    for (const engine::Ref<engine::Widget>& widget : letThrough_) {
        widget->raycastTarget = false;
    }
}
