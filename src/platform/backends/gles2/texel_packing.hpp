#pragma once

#include "platform/backends/gles2/texture.hpp"

#include <cstdint>
#include <vector>

namespace engine::gles2 {

// Rows of 8-bit pixels (3 or 4 channels) packed to 16 bits a texel with a centred 4x4 ordered
// dither, so that a dark gradient neither bands nor drifts brighter or darker on average. `y` is
// the first row's place in the picture and `x` the first column's: the pattern runs on unbroken
// across bands, strips and a sheet's parts.
void packRowTo565(const std::uint8_t* pixels, int channels, int width, int y, std::uint16_t* out,
                  int x = 0);
void packRowTo5551(const std::uint8_t* rgba, int width, int y, std::uint16_t* out, int x = 0);

// The smallest format that keeps these RGBA texels as they look: RGB 5:6:5 when all are opaque,
// RGB 5:5:5 with one bit of alpha when every texel is either opaque or clear, else RGBA.
TexelFormat narrowestFormat(const std::uint8_t* rgba, std::size_t texels);

// One RGBA row in `format` into `out` (its place in a packed picture), `y` and `firstColumn`
// its place in the picture.
void packRowInto(const std::uint8_t* rgba, int width, int y, TexelFormat format, std::uint8_t* out,
                 int firstColumn = 0);

// RGBA rows in `format`, tightly packed; `firstRow` and `firstColumn` are their place in the
// picture.
std::vector<std::uint8_t> packRows(const std::uint8_t* rgba, int width, int firstRow, int rows,
                                   TexelFormat format, int firstColumn = 0);

} // namespace engine::gles2
