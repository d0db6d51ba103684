#include "platform/harness/scene_probe.hpp"

#include "platform/harness/targets.hpp"
#include "platform/physics/camera.hpp"
#include "platform/physics/raycast.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer_handler.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/texture_widget.hpp"
#include "platform/ui/widget.hpp"
#include "platform/ui/widget_raycast.hpp"

#include <cstdio>

namespace engine {

namespace {

SceneObject& activeObject(Runtime& runtime, const std::string& name) {
    std::vector<SceneObject*> found = findActiveObjectsNamed(runtime.world(), name);
    if (found.empty()) {
        throw ScriptTargetError("no active object is named '" + name + "'");
    }
    return *found.front();
}

// The first active object of that name off the interface: a widget of the same name (a close-up
// view is named after the thing it shows) does not hide the thing in the room.
SceneObject& activeWorldObject(Runtime& runtime, const std::string& name) {
    activeObject(runtime, name); // none at all says so
    for (SceneObject* found : findActiveObjectsNamed(runtime.world(), name)) {
        if (canvasOf(*found) == nullptr) {
            return *found;
        }
    }
    throw ScriptTargetError("'" + name + "' is only an interface widget, not a thing in the room");
}

Camera& requireGameCamera(Runtime& runtime, const std::string& purpose) {
    Camera* camera = gameCamera(runtime.world());
    if (!camera) {
        throw ScriptTargetError("no game camera (an enabled camera off the interface layer) " +
                                purpose);
    }
    return *camera;
}

std::string pixels(Vec2 point) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f, %.0f", point.x, point.y);
    return text;
}

bool onScreen(Vec2 point, const InputState& input) {
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(input.screenWidth) &&
           point.y < static_cast<float>(input.screenHeight);
}

// The object itself or one of its descendants: a press on a part of a control is the control's.
bool within(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* at = &object; at != nullptr; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

// Whether a widget draws anything a player can see.
bool showsSomething(const Widget& widget) {
    if (widget.color.a <= 0) {
        return false;
    }
    if (const auto* text = dynamic_cast<const Text*>(&widget)) {
        return !text->text.empty();
    }
    if (const auto* texture = dynamic_cast<const TextureWidget*>(&widget)) {
        return static_cast<bool>(texture->texture);
    }
    return true; // an image: its sprite, or its colour alone
}

// Something of `control` (it or a descendant) is drawn at the point, visibly.
bool drawnAt(const World& world, const SceneObject& control, Vec2 point, const InputState& input) {
    for (const WidgetDraw& draw :
         widgetsInDrawOrder(world, input.screenWidth, input.screenHeight)) {
        if (draw.rect.contains(point) && within(draw.widget->object(), control) &&
            showsSomething(*draw.widget)) {
            return true;
        }
    }
    return false;
}

bool overlapsScreen(const ScreenRect& rect, const InputState& input) {
    return rect.max().x > 0 && rect.max().y > 0 &&
           rect.min.x < static_cast<float>(input.screenWidth) &&
           rect.min.y < static_cast<float>(input.screenHeight);
}

bool takesThePointer(const SceneObject& object) {
    for (const auto& component : object.components()) {
        const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
        if (handler && handler->acceptsPointer()) {
            return true;
        }
    }
    return false;
}

void collectTouchTargets(Runtime& runtime, SceneObject& object, std::vector<TouchTarget>& out) {
    if (!object.activeSelf() || object.destroyQueued()) {
        return;
    }
    const InputState& input = runtime.input();
    if (takesThePointer(object)) {
        std::optional<ScreenPlacement> placement =
            screenPlacementOf(object, input.screenWidth, input.screenHeight);
        if (placement && overlapsScreen(placement->rect, input)) {
            const std::vector<WidgetHit> hits =
                raycastWidgets(runtime.world(), placement->rect.centre());
            out.push_back({object.name(), placement->rect,
                           !hits.empty() && within(*hits.front().object, object)});
        }
    }
    for (const auto& child : object.children()) {
        collectTouchTargets(runtime, *child, out);
    }
}

} // namespace

std::vector<TouchTarget> touchTargets(Runtime& runtime) {
    std::vector<TouchTarget> out;
    for (const auto& root : runtime.world().roots()) {
        collectTouchTargets(runtime, *root, out);
    }
    return out;
}

Vec2 widgetCentre(Runtime& runtime, const std::string& name) {
    activeObject(runtime, name);
    const InputState& input = runtime.input();
    SceneObject* widget =
        widgetObjectByName(runtime.world(), name, input.screenWidth, input.screenHeight);
    if (!widget) {
        throw ScriptTargetError("'" + name + "' is not an interface widget on a canvas");
    }
    const Vec2 centre =
        screenPlacementOf(*widget, input.screenWidth, input.screenHeight)->rect.centre();
    // A player presses what is drawn: the script's press must land where the widget shows and be
    // taken by it, not by something over it.
    const std::string at = "'" + name + "' at (" + pixels(centre) + ")";
    if (!onScreen(centre, input)) {
        throw ScriptTargetError(at + " lies off the screen");
    }
    if (!drawnAt(runtime.world(), *widget, centre, input)) {
        throw ScriptTargetError(at + " is not drawn there (nothing of it visible)");
    }
    const std::vector<WidgetHit> hits = raycastWidgets(runtime.world(), centre);
    if (hits.empty() || !within(*hits.front().object, *widget)) {
        throw ScriptTargetError(at + " does not take the press: " +
                                (hits.empty()
                                     ? std::string("no hit target is there")
                                     : "'" + hits.front().object->name() + "' lies over it"));
    }
    return centre;
}

void lookAtObject(Runtime& runtime, const std::string& name) {
    SceneObject& target = activeWorldObject(runtime, name);
    SceneObject& holder = requireGameCamera(runtime, "to turn towards '" + name + "'").object();
    Euler facing = facingAngles(holder.transform().position(), aimPointOf(target));
    // A root keeps its angles exactly as set, so that the state dump reads back what was aimed.
    if (holder.parent() == nullptr) {
        holder.transform().setLocalEuler(facing);
    } else {
        holder.transform().setEuler(facing);
    }
}

Vec2 objectScreenPoint(Runtime& runtime, const std::string& name) {
    SceneObject& target = activeWorldObject(runtime, name);
    Camera& camera = requireGameCamera(runtime, "to see '" + name + "'");
    const InputState& input = runtime.input();
    Vec3 seen =
        camera.worldToScreenPoint(aimPointOf(target), input.screenWidth, input.screenHeight);
    if (seen.z <= 0) {
        throw ScriptTargetError("'" + name + "' is behind the game camera");
    }
    const Vec2 point{seen.x, seen.y};
    // A finger there meets what is seen there: no interface widget may take the touch, and the
    // first collider along the ray must be the object's.
    const std::string at = "'" + name + "' seen at (" + pixels(point) + ")";
    if (!onScreen(point, input)) {
        throw ScriptTargetError(at + " lies off the screen");
    }
    for (const WidgetHit& hit : raycastWidgets(runtime.world(), point)) {
        if (hit.layer() == kInterfaceLayer) {
            throw ScriptTargetError(at + " is covered by the interface widget '" +
                                    hit.object->name() + "'");
        }
    }
    const std::optional<RaycastHit> hit = raycast(
        runtime.world(), camera.screenPointToRay(point, input.screenWidth, input.screenHeight));
    if (!hit) {
        throw ScriptTargetError(at + " has no collider that a tap there hits");
    }
    if (!within(*hit->object, target)) {
        throw ScriptTargetError(at + " is hidden: a tap there hits '" + hit->object->name() + "'");
    }
    return point;
}

} // namespace engine
