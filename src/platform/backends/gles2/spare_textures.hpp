#pragma once

#include "platform/backends/gles2/texture.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::gles2 {

// The strips of panoramas let go, kept a moment for the next picture of the same size to be
// uploaded into. The walk's black lets the room on screen go as the room ahead comes up, both
// 4096x2048; a software GL gives a deleted texture's memory back only some frames later, so
// without this the two rooms were resident together for a moment.
class SpareTextures {
public:
    // Spares not taken within this many frames are deleted: the picture they were kept for
    // starts coming up the frame its room is let go.
    static constexpr std::uint64_t kKeptFrames = 10;
    // Nor taken within the frame they were given in: that frame, still on its way through the
    // GPU, may draw from them, and filling one then would wait for it.
    static constexpr std::uint64_t kRestFrames = 1;
    // At most this much is kept spare: a room's strips at 16 bits.
    static constexpr std::size_t kMostBytes = 16u << 20;

    void give(std::unique_ptr<Texture> texture);
    // A spare of exactly this size and format that has rested, or none.
    std::unique_ptr<Texture> take(int width, int height, TexelFormat format, bool opaque);
    // Counts a frame and deletes the spares given too long ago and those `wanted` says no
    // picture on its way could take (width and height of a texture).
    void endFrame(const std::function<bool(int width, int height)>& wanted);

    std::size_t bytes() const { return bytes_; }

private:
    struct Spare {
        std::unique_ptr<Texture> texture;
        std::uint64_t since = 0;
    };
    std::vector<Spare> spares_; // oldest first
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace engine::gles2
