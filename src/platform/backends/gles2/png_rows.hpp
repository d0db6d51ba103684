#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::gles2 {

// Whether this build reads a PNG a row at a time (with libpng); without it every PNG is
// decoded whole.
bool readsPngRows();

// The picture a row reader is about to hand over, RGBA rows of `width` texels.
struct PngRowsInfo {
    int width = 0;
    int height = 0;
    bool opaque = false; // the file has no alpha channel nor transparent colour
};

// Reads a PNG's pixels as RGBA rows top first and hands each to `row` as it is decoded, so that
// a 2K sprite sheet is never held whole (decoded whole it takes twice its RGBA size for a
// moment). `start` comes first with the size. False, having called neither, for a file this
// reader leaves to the whole-picture decoder (not a PNG, an interlaced one, or a build without
// libpng).
// Throws ImageError naming the file for a damaged one.
bool readPngRows(const std::string& path, const std::function<void(const PngRowsInfo&)>& start,
                 const std::function<void(int y, const std::uint8_t* rgba)>& row);

} // namespace engine::gles2
