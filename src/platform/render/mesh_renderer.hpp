#pragma once

#include "platform/content/field.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

// The built-in meshes a MeshRenderer draws, in the object's local frame before its scale.
enum class MeshShape {
    // A unit quad in the local x-y plane, seen along the forward axis like a sprite.
    Quad,
    // A sphere of radius 1 seen from inside, for panoramas: the picture is equirectangular, its
    // column u at local heading (u - 0.5) * 360 degrees (heading 0, the forward axis, is the
    // centre column; 90, the right axis, at u = 0.75) and its row v (0 at the top) at pitch
    // (v - 0.5) * 180 (positive looks down).
    Sphere,
};

// Draws a built-in mesh painted with a material. The game swaps the material's main picture at
// run time, e.g. the panorama sphere's picture: `renderer.material.mainPicture = picture;`.
class MeshRenderer : public Renderer {
public:
    MeshShape shape = MeshShape::Quad;
    Material material;

    // Convenience for the common case of changing only the picture.
    void setMainPicture(PictureRef picture) { material.mainPicture = std::move(picture); }
    const PictureRef& mainPicture() const { return material.mainPicture; }
};

} // namespace engine
