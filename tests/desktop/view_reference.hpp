#pragma once

#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/physics/camera.hpp"
#include "platform/ui/rect_layout.hpp"

#include <array>
#include <optional>
#include <string>

namespace desktop_test {

// What a correct renderer shows at one pixel of a view into an equirectangular panorama on an
// unrotated sphere around the camera, with a black overlay of the given alpha on top: computed on
// the CPU from the camera's own screen-point ray and a bilinear look-up in the picture.
struct ReferenceView {
    const engine::Camera& camera;
    const engine::gles2::PixelImage& panorama;
    int width;
    int height;
    float darkness;

    // RGB 0..255 at pixel (x, y), rows counted from the top as in a picture file.
    std::array<float, 3> expectedAt(int x, int y) const;
};

// The colour of a picture at (u, v) as linear filtering reads it, clamped at the edges.
std::array<float, 3> bilinear(const engine::gles2::PixelImage& picture, float u, float v);

struct Comparison {
    int sampled = 0;
    int mismatched = 0;
    std::string firstMismatch; // where and by how much, for the failure message
};

// Compares a grid of pixels of `shot` with the reference, leaving out the rectangle `skip`
// (a text, in screen pixels with the origin bottom-left).
Comparison compareGrid(const engine::gles2::PixelImage& shot, const ReferenceView& reference,
                       int columns, int rows, float tolerance,
                       std::optional<engine::ScreenRect> skip);

// How many pixels inside the rectangle differ from the reference by more than `threshold` in
// some channel: a drawn text shows as many such pixels.
int pixelsDifferingWithin(const engine::gles2::PixelImage& shot, const ReferenceView& reference,
                          const engine::ScreenRect& rect, float threshold);

} // namespace desktop_test
