#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gles2 {

// A picture file that cannot be read or decoded; the message names the file and the reason.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decoded pixels, rows top first, tightly packed.
struct PixelImage {
    int width = 0;
    int height = 0;
    int channels = 0; // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;
    bool opaque = false; // the picture has no transparency, whatever the channels

    bool isOpaque() const { return opaque || channels == 3; }

    std::size_t byteSize() const { return pixels.size(); }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

// Decoded RGBA pixels lent for a moment, rows top first, tightly packed.
struct RgbaView {
    int width = 0;
    int height = 0;
    bool opaque = false;
    const std::uint8_t* pixels = nullptr;
};

// Decodes a JPEG or PNG file (told apart by content, not by name). Throws ImageError.
PixelImage decodeImageFile(const std::string& path);
// Decodes a file and lends its RGBA pixels to `use` before they are freed: a caller that packs
// them needs no copy of a whole picture of its own. Throws ImageError.
void decodeImageFileWith(const std::string& path, const std::function<void(const RgbaView&)>& use);
PixelImage decodeImage(const std::uint8_t* data, std::size_t size,
                       const std::string& nameForErrors);
// The portable decoder alone (what a build without the fast JPEG decoder uses for everything).
PixelImage decodePortable(const std::uint8_t* data, std::size_t size,
                          const std::string& nameForErrors);

// Writes RGB or RGBA pixels (rows top first) as a PNG; throws ImageError naming the path.
void writePng(const std::string& path, const PixelImage& image);

} // namespace engine::gles2
