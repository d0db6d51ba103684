/*
 * Converts between screen pixels and world space for a perspective camera, and picks the camera
 * that shows the game. Both conversions share the same view extent and the object's transform
 * axes, so one undoes the other for points in front of the camera. The overloads without a size
 * take it from the runtime's input state.
 */
#include "platform/physics/camera.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"

#include <cmath>

namespace engine {

namespace {
const ComponentRegistration<Camera> registration("Camera", [](auto& f) {
    f.add("fieldOfView", &Camera::fieldOfView)
        .add("nearClip", &Camera::nearClip)
        .add("farClip", &Camera::farClip)
        .add("depth", &Camera::depth);
});

// Half the view's height and width at one unit in front of the camera.
struct ViewExtent {
    float halfHeight;
    float halfWidth;
};

// With a field of view of 60 on a 1280 by 720 screen, the half height is tan(30°), about 0.577,
// and the half width about 1.026. A screen height of zero falls back to a square aspect instead of
// dividing by zero.
ViewExtent extentOf(float fieldOfView, int screenWidth, int screenHeight) {
    float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad);
    float aspect = screenHeight > 0 ? static_cast<float>(screenWidth) / screenHeight : 1.0f;
    return {halfHeight, halfHeight * aspect};
}
} // namespace

Ray Camera::screenPointToRay(Vec2 pixels, int screenWidth, int screenHeight) const {
    const Transform& t = object().transform();
    ViewExtent view = extentOf(fieldOfView, screenWidth, screenHeight);
    // Maps pixels to -1..1 across the screen: x 960 of 1280 gives 0.5, halfway from the centre to
    // the right edge.
    float nx = screenWidth > 0 ? pixels.x / screenWidth * 2 - 1 : 0;
    float ny = screenHeight > 0 ? pixels.y / screenHeight * 2 - 1 : 0;
    Vec3 direction =
        t.forward() + t.right() * (nx * view.halfWidth) + t.up() * (ny * view.halfHeight);
    return {t.position(), direction.normalized()};
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
    const InputState& input = runtime().input();
    return screenPointToRay(pixels, input.screenWidth, input.screenHeight);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
    const Transform& t = object().transform();
    Vec3 offset = world - t.position();
    float depthAhead = dot(offset, t.forward());
    // A point level with the camera has no projection, and dividing by its depth would fail, so it
    // reports the screen centre with z 0.
    if (depthAhead == 0) {
        return {screenWidth * 0.5f, screenHeight * 0.5f, 0};
    }
    ViewExtent view = extentOf(fieldOfView, screenWidth, screenHeight);
    // Behind the camera the depth is negative, which mirrors x and y; callers need to check z
    // before trusting them.
    float nx = dot(offset, t.right()) / (depthAhead * view.halfWidth);
    float ny = dot(offset, t.up()) / (depthAhead * view.halfHeight);
    return {(nx + 1) * 0.5f * screenWidth, (ny + 1) * 0.5f * screenHeight, depthAhead};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const InputState& input = runtime().input();
    return worldToScreenPoint(world, input.screenWidth, input.screenHeight);
}

Camera* firstCameraIn(const SceneObject& object) {
    return object.getComponentInChildren<Camera>();
}

Camera* gameCamera(const World& world) {
    Camera* chosen = nullptr;
    for (Camera* camera : world.findComponents<Camera>()) {
        if (!camera->isActiveAndEnabled() || camera->object().layer() == kInterfaceLayer) {
            continue;
        }
        // The strict comparison keeps the earlier camera when depths are equal.
        if (!chosen || camera->depth < chosen->depth) {
            chosen = camera;
        }
    }
    return chosen;
}

} // namespace engine
