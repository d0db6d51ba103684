#pragma once

#include "platform/content/field.hpp"
#include "platform/content/resources.hpp"
#include "platform/math.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

// Draws a sprite as a flat quad in the world: in the object's local x-y plane, centred on its
// position, seen unmirrored by a viewer looking along the object's forward axis (which is how a
// placement by heading and pitch turns an object, so a placed sprite faces the viewer).
class SpriteRenderer : public Renderer {
public:
    SpriteRef sprite;          // none draws nothing
    Color color;               // tints the sprite; alpha fades it
    float pixelsPerUnit = 100; // sprite pixels per world unit, when `size` is not given
    Vec2 size{}; // world units; zero (either part) means the sprite's pixels / pixelsPerUnit

    // The quad's width and height in world units before the object's scale.
    Vec2 localSize() const;
    // The quad's width and height in world units, with the scale of the object and its parents.
    Vec2 worldSize() const;
};

} // namespace engine
