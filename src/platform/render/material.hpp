#pragma once

#include "platform/content/resources.hpp"
#include "platform/math.hpp"

namespace engine {

// How a mesh is painted: one picture (the "main picture") tinted by a colour. A plain value:
// changing a renderer's material changes only that renderer.
struct Material {
    PictureRef mainPicture; // none draws the colour alone
    Color color;            // multiplies the picture; alpha below 1 blends

    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace engine
