/*
 * Registers the MeshRenderer component and the names of its shapes, which are lower case here.
 */
#include "platform/render/mesh_renderer.hpp"

namespace engine {

namespace {
const EnumRegistration<MeshShape> shapes("MeshShape", {{"quad", MeshShape::Quad},
                                                       {"sphere", MeshShape::Sphere}});

const ComponentRegistration<MeshRenderer> registration("MeshRenderer", [](auto& f) {
    // Adds the shared drawOrder field ahead of this renderer's own.
    describeRenderer(f);
    f.add("shape", &MeshRenderer::shape).add("material", &MeshRenderer::material);
});
} // namespace

} // namespace engine
