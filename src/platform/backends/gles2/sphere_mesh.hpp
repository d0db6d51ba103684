#pragma once

#include <cstdint>
#include <vector>

namespace engine::gles2 {

// One vertex of the renderer's meshes: position, picture coordinate (v = 0 at the top row).
struct MeshVertex {
    float x, y, z;
    float u, v;
};

struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices; // triangles
};

// A unit sphere seen from inside, for an equirectangular panorama: the picture's column u lies at
// heading (u - 0.5) * 360 degrees (heading 0 is +z, 90 is +x) and its row v at pitch
// (v - 0.5) * 180, positive pitch looking down. The seam column is doubled so that u runs 0..1
// without wrapping; it is drawn without face culling.
IndexedMesh makeInsideOutSphere(int segments, int rings);

} // namespace engine::gles2
