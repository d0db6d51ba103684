/*
 * Registers the SpriteRenderer component and works out the size of its quad, first in local units
 * and then with the object's scale.
 */
#include "platform/render/sprite_renderer.hpp"

#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
const ComponentRegistration<SpriteRenderer> registration("SpriteRenderer", [](auto& f) {
    describeRenderer(f);
    f.add("sprite", &SpriteRenderer::sprite)
        .add("color", &SpriteRenderer::color)
        .add("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .add("size", &SpriteRenderer::size);
});
} // namespace

Vec2 SpriteRenderer::localSize() const {
    // An explicit size needs both parts positive; with only one set, the whole size comes from the
    // sprite instead.
    if (size.x > 0 && size.y > 0) {
        return size;
    }
    if (!sprite || pixelsPerUnit <= 0) {
        return {};
    }
    // A sprite of 200 by 100 pixels at 100 pixels per unit measures 2 by 1.
    return sprite->nativeSize() * (1.0f / pixelsPerUnit);
}

Vec2 SpriteRenderer::worldSize() const {
    Vec2 local = localSize();
    Vec3 scale = object().transform().lossyScale();
    return {local.x * scale.x, local.y * scale.y};
}

} // namespace engine
