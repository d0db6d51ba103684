/*
 * Narrows the world's widget raycast to one object's subtree by climbing from each hit towards the
 * root.
 */
#include "platform/ui/widget_raycaster.hpp"

#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"

namespace engine {

namespace {
const ComponentRegistration<WidgetRaycaster> registration("WidgetRaycaster");

// An object counts as within itself; a null object gives false.
bool isWithin(const SceneObject* object, const SceneObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}
} // namespace

std::vector<WidgetHit> WidgetRaycaster::raycast(Vec2 screenPoint) const {
    std::vector<WidgetHit> hits = raycastWidgets(object().world(), screenPoint);
    // Erasing keeps the remaining hits top-most first.
    std::erase_if(hits, [this](const WidgetHit& hit) { return !isWithin(hit.object, object()); });
    return hits;
}

} // namespace engine
