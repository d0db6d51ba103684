/*
 * Gathers what to draw from the world: the visible renderers in drawing order and the first blur
 * that applies. The returned pointers do not own their components.
 */
#include "platform/render/render_view.hpp"

#include "platform/render/blur_effect.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/world.hpp"

#include <algorithm>

namespace engine {

std::vector<const Renderer*> visibleRenderers(const World& world) {
    std::vector<const Renderer*> out;
    for (const Renderer* renderer : world.findComponents<Renderer>()) {
        if (renderer->visible()) {
            out.push_back(renderer);
        }
    }
    // Stability matters: renderers with orders 0, -1, 0 come out as -1 and then the two zeros in
    // the sequence they were found.
    std::stable_sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
        return a->drawOrder < b->drawOrder;
    });
    return out;
}

const BlurEffect* appliedBlur(const World& world) {
    for (const BlurEffect* blur : world.findComponents<BlurEffect>()) {
        if (blur->applied()) {
            return blur;
        }
    }
    return nullptr;
}

} // namespace engine
