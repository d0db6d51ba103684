/*
 * Finds scene objects by name and works out where scripted input should point or turn to reach
 * them. Name lookups walk the live scene tree from each root; the widget lookups filter that
 * result by component and by screen placement. The aiming half turns a world point into pitch and
 * heading, and repeats that calculation while it rotates the viewer until the camera's line of
 * sight settles.
 */
#include "platform/harness/targets.hpp"

#include "platform/physics/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/widget.hpp"

#include <cmath>

namespace engine {

namespace {
void collectNamed(SceneObject& object, std::string_view name, std::vector<SceneObject*>& out) {
    // Stopping here cuts off the whole subtree, so checking only the object's own flag at each
    // level still amounts to active in the hierarchy.
    if (!object.activeSelf() || object.destroyQueued()) {
        return;
    }
    if (object.name() == name) {
        out.push_back(&object);
    }
    for (const auto& child : object.children()) {
        collectNamed(*child, name, out);
    }
}

bool isWidgetObject(const SceneObject& object) {
    return object.getComponent<Widget>() || object.getComponent<PointerHandler>() ||
           object.getComponent<RectLayout>();
}
} // namespace

std::vector<SceneObject*> findActiveObjectsNamed(const World& world, std::string_view name) {
    std::vector<SceneObject*> out;
    for (const auto& root : world.roots()) {
        collectNamed(*root, name, out);
    }
    return out;
}

SceneObject* widgetObjectByName(const World& world, std::string_view name, int screenWidth,
                                int screenHeight) {
    for (SceneObject* object : findActiveObjectsNamed(world, name)) {
        // A namesake without a screen placement is passed over, so a later match can still be
        // chosen.
        if (isWidgetObject(*object) && screenPlacementOf(*object, screenWidth, screenHeight)) {
            return object;
        }
    }
    return nullptr;
}

std::optional<Vec2> widgetCentreByName(const World& world, std::string_view name, int screenWidth,
                                       int screenHeight) {
    if (SceneObject* object = widgetObjectByName(world, name, screenWidth, screenHeight)) {
        // The placement is dereferenced unchecked because widgetObjectByName has just required one
        // for the same object and screen size.
        return screenPlacementOf(*object, screenWidth, screenHeight)->rect.centre();
    }
    return std::nullopt;
}

Vec3 aimPointOf(const SceneObject& object) {
    for (Collider* collider : object.getComponentsInChildren<Collider>()) {
        if (collider->isActiveAndEnabled()) {
            return collider->worldCenter();
        }
    }
    return object.transform().position();
}

Euler facingAngles(Vec3 eye, Vec3 target) {
    Vec3 d = target - eye;
    float level = std::sqrt(d.x * d.x + d.z * d.z);
    // An offset of (1, 0, 1) gives heading 45. For (0, -2, 0) the level distance is 0, so heading
    // stays 0 and pitch becomes 90, straight down.
    float heading = level > 0 ? std::atan2(d.x, d.z) * kRadToDeg : 0.0f;
    // Positive pitch looks down.
    float pitch = (level > 0 || d.y != 0) ? -std::atan2(d.y, level) * kRadToDeg : 0.0f;
    return {wrapDegrees(pitch), wrapDegrees(heading), 0};
}

Euler turnToFace(SceneObject& viewer, const Camera& camera, Vec3 target) {
    auto setAngles = [&viewer](Euler angles) {
        // A root keeps the angles exactly as written, as the player's look reads them back.
        if (viewer.parent()) {
            viewer.transform().setEuler(angles);
        } else {
            viewer.transform().setLocalEuler(angles);
        }
    };
    // The camera's position moves as the viewer turns when it sits off the pivot; a few rounds
    // settle it.
    Euler angles = facingAngles(camera.object().transform().position(), target);
    for (int round = 0; round < 16; ++round) {
        setAngles(angles);
        Euler next = facingAngles(camera.object().transform().position(), target);
        bool settled = std::fabs(next.pitch - angles.pitch) < 1e-4f &&
                       std::fabs(next.heading - angles.heading) < 1e-4f;
        angles = next;
        if (settled) {
            break;
        }
    }
    // The loop ends with angles computed but not yet applied, so this last write makes the viewer
    // match the returned value.
    setAngles(angles);
    return angles;
}

} // namespace engine
