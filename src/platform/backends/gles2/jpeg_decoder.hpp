#pragma once

#include "platform/backends/gles2/pixel_image.hpp"

#include <functional>

namespace engine::gles2 {

// The platform's SIMD JPEG decoder, where the build has one (several times faster than the
// portable decoder on a 4K panorama). Without it JPEGs go through the portable one.
bool hasFastJpegDecoder();

// Receives the picture's size once, then its rows in bands, top first, tightly packed in the
// chosen pixel format. Returning false from either stops the decode early.
struct JpegBandSink {
    std::function<bool(int width, int height)> size;
    std::function<bool(int firstRow, int rows, const std::uint8_t* pixels)> band;
};

// How the decoded rows come out: RGBA (alpha 255: a software GL uploads four bytes a pixel
// several times faster than three) or 16-bit RGB 5:6:5, dithered so that dark gradients do not
// band, at half the memory of RGBA. `scale` 2, 4 or 8 decodes at that fraction of the size,
// several times faster than the whole picture.
struct JpegOutput {
    bool rgb565 = false;
    int scale = 1;
    int bytesPerPixel() const { return rgb565 ? 2 : 4; }
};

// Decodes band by band, so that a 4K panorama never needs all its pixels in memory at once.
// Throws ImageError naming `name`; returns false when a sink stopped it.
bool decodeJpegBands(const std::uint8_t* data, std::size_t size, const std::string& name,
                     int bandRows, const JpegBandSink& sink, JpegOutput output = {});
// The whole picture at once, RGBA.
PixelImage decodeJpegFast(const std::uint8_t* data, std::size_t size, const std::string& name);

} // namespace engine::gles2
