#pragma once

#include "platform/backends/gles2/pixel_image.hpp"

#include <functional>

namespace engine::gles2 {

// The platform's SIMD JPEG decoder, where the build has one (several times faster than the
// portable decoder on a 4K panorama). Without it JPEGs go through the portable one.
bool hasFastJpegDecoder();

// Receives the picture's size once, then its rows in bands, top first, as RGBA (alpha 255: a
// software GL uploads four bytes a pixel several times faster than three). Returning false
// from either stops the decode early.
struct JpegBandSink {
    std::function<bool(int width, int height)> size;
    std::function<bool(int firstRow, int rows, const std::uint8_t* rgba)> band;
};

// Decodes band by band, so that a 4K panorama never needs all its pixels in memory at once.
// Throws ImageError naming `name`; returns false when a sink stopped it.
bool decodeJpegBands(const std::uint8_t* data, std::size_t size, const std::string& name,
                     int bandRows, const JpegBandSink& sink);
// The whole picture at once, RGBA.
PixelImage decodeJpegFast(const std::uint8_t* data, std::size_t size, const std::string& name);

} // namespace engine::gles2
