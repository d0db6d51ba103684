/*
 * Lays out a unit sphere as a grid, one ring of vertices per step in pitch from the picture's top
 * row down, then joins each pair of neighbouring rings with triangles.
 */
#include "platform/backends/gles2/sphere_mesh.hpp"

#include "platform/math.hpp"

#include <stdexcept>

namespace engine::gles2 {

IndexedMesh makeInsideOutSphere(int segments, int rings) {
    // Indices are 16-bit: at most 65535 vertices keeps the highest index at 65534.
    if (segments < 3 || rings < 2 || (segments + 1) * (rings + 1) > 65535) {
        throw std::invalid_argument("sphere mesh needs 3+ segments, 2+ rings and 16-bit indices");
    }
    IndexedMesh mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(segments + 1) * (rings + 1));
    for (int ring = 0; ring <= rings; ++ring) {
        float v = static_cast<float>(ring) / static_cast<float>(rings);
        float pitch = (v - 0.5f) * 180.0f;
        for (int segment = 0; segment <= segments; ++segment) {
            float u = static_cast<float>(segment) / static_cast<float>(segments);
            Vec3 d = directionOf((u - 0.5f) * 360.0f, pitch);
            mesh.vertices.push_back({d.x, d.y, d.z, u, v});
        }
    }
    auto at = [segments](int ring, int segment) {
        // Follows the order the vertices were pushed in: with 64 segments a ring holds 65, so ring
        // 1 starts at index 65.
        return static_cast<std::uint16_t>(ring * (segments + 1) + segment);
    };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            std::uint16_t a = at(ring, segment), b = at(ring, segment + 1);
            std::uint16_t c = at(ring + 1, segment), d = at(ring + 1, segment + 1);
            // Both triangles share the diagonal b-c.
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
    return mesh;
}

} // namespace engine::gles2
