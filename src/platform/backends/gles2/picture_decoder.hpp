#pragma once

#include "platform/backends/gles2/decode_queue.hpp"
#include "platform/backends/gles2/sheet_parts.hpp"
#include "platform/backends/gles2/texture.hpp"

#include <vector>

namespace engine::gles2 {

// A decoded picture ready for the GPU: the rows of each of its strips (PictureTexture's layout
// for an RGBA picture of its size) in the narrowest format that keeps them as they look, so a
// sprite sheet's opaque or cut-out parts take half the memory of RGBA and only the parts with
// soft edges keep eight bits of alpha. A sheet asked for in parts holds those parts alone, each
// a strip of PictureTexture's layout for them.
struct PackedPicture {
    struct Strip {
        TexelFormat format = TexelFormat::Rgba8;
        std::vector<std::uint8_t> pixels; // the strip's texture rows, tightly packed
    };
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<SheetPart> parts; // empty for the whole picture
    std::vector<Strip> strips;
};

// Decodes a picture file and packs it, whole or only these parts of it (on a worker: packing a
// 2K sheet takes milliseconds). Throws ImageError.
PackedPicture decodePacked(const std::string& path, const std::vector<SheetPart>& parts = {});

// Picture files decoded on a worker thread. One: a 2K sheet needs about twice its RGBA size
// while it decodes, and two side by side raised the peak resident memory by tens of MB. A sheet
// that `parts` lists is decoded in the parts listed when its decode starts.
class PictureDecoder : public DecodeQueue<PackedPicture> {
public:
    explicit PictureDecoder(const SheetParts* parts = nullptr)
        : DecodeQueue<PackedPicture>(
              [parts](const std::string& path) {
                  return decodePacked(path, parts ? parts->of(path) : std::vector<SheetPart>());
              },
              1) {}
};

} // namespace engine::gles2
