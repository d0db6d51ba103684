#pragma once

#include "platform/backends/gles2/pixel_image.hpp"

namespace engine::gles2 {

// The platform's SIMD JPEG decoder, where the build has one (several times faster than the
// portable decoder on a 4K panorama). Without it JPEGs go through the portable one.
bool hasFastJpegDecoder();
// Decodes to RGB; throws ImageError naming `name`.
PixelImage decodeJpegFast(const std::uint8_t* data, std::size_t size, const std::string& name);

} // namespace engine::gles2
