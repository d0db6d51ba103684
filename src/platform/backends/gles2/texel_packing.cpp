/*
 * Turns rows of 8-bit pixels into the layouts a texture upload takes. narrowestFormat chooses a
 * format from the alpha values alone; packRows sends each row through packRowInto, which copies it
 * or hands it to one of the 16-bit packers. Both packers take their dither threshold from the
 * row's and column's place in the whole picture, so a caller working in bands must pass those
 * places.
 */
#include "platform/backends/gles2/texel_packing.hpp"

#include <algorithm>
#include <cstring>

namespace engine::gles2 {

namespace {

const std::uint8_t kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// value * steps / 255 plus a threshold in (0, 1), floored; 4080 = 255 * 16.
unsigned dithered(unsigned value, unsigned steps, unsigned threshold) {
    // In whole numbers, 4080 to a step: value 100 at 31 steps is 49600, so threshold 127 gives 12
    // and threshold 3952 gives 13.
    return std::min((value * steps * 16u + threshold) / 4080u, steps);
}

} // namespace

void packRowTo565(const std::uint8_t* pixels, int channels, int width, int y, std::uint16_t* out,
                  int x0) {
    const std::uint8_t* pattern = kBayer4[y & 3];
    for (int x = 0; x < width; ++x, pixels += channels) {
        // Thresholds run from 127 to 3952 and average half a step. All stay below 4080, so 0 stays
        // 0 and 255 lands exactly on the top step.
        unsigned threshold = pattern[(x0 + x) & 3] * 255u + 127u;
        out[x] = static_cast<std::uint16_t>((dithered(pixels[0], 31, threshold) << 11) |
                                            (dithered(pixels[1], 63, threshold) << 5) |
                                            dithered(pixels[2], 31, threshold));
    }
}

void packRowTo5551(const std::uint8_t* rgba, int width, int y, std::uint16_t* out, int x0) {
    const std::uint8_t* pattern = kBayer4[y & 3];
    for (int x = 0; x < width; ++x, rgba += 4) {
        unsigned threshold = pattern[(x0 + x) & 3] * 255u + 127u;
        // Alpha is cut at 128 rather than dithered, which would speckle the edges.
        out[x] = static_cast<std::uint16_t>(
            (dithered(rgba[0], 31, threshold) << 11) | (dithered(rgba[1], 31, threshold) << 6) |
            (dithered(rgba[2], 31, threshold) << 1) | (rgba[3] >= 128 ? 1u : 0u));
    }
}

TexelFormat narrowestFormat(const std::uint8_t* rgba, std::size_t texels) {
    bool clear = false;
    for (std::size_t i = 0; i < texels; ++i) {
        std::uint8_t alpha = rgba[i * 4 + 3];
        if (alpha != 255) {
            if (alpha != 0) {
                return TexelFormat::Rgba8; // soft edges need their alpha
            }
            clear = true;
        }
    }
    // With no texels at all this is Rgb565.
    return clear ? TexelFormat::Rgba5551 : TexelFormat::Rgb565;
}

void packRowInto(const std::uint8_t* rgba, int width, int y, TexelFormat format, std::uint8_t* out,
                 int firstColumn) {
    switch (format) {
    case TexelFormat::Rgba8:
        std::memcpy(out, rgba, static_cast<std::size_t>(width) * 4);
        break;
    case TexelFormat::Rgb565:
        packRowTo565(rgba, 4, width, y, reinterpret_cast<std::uint16_t*>(out), firstColumn);
        break;
    case TexelFormat::Rgba5551:
        packRowTo5551(rgba, width, y, reinterpret_cast<std::uint16_t*>(out), firstColumn);
        break;
    }
}

std::vector<std::uint8_t> packRows(const std::uint8_t* rgba, int width, int firstRow, int rows,
                                   TexelFormat format, int firstColumn) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytesPerTexel(format);
    std::vector<std::uint8_t> out(rowBytes * rows);
    for (int r = 0; r < rows; ++r) {
        // The source already begins at firstRow, so r alone steps through it; firstRow + r only
        // places the dither pattern.
        packRowInto(rgba + static_cast<std::size_t>(r) * width * 4, width, firstRow + r, format,
                    out.data() + rowBytes * r, firstColumn);
    }
    return out;
}

} // namespace engine::gles2
