/*
 * Turns picture files into pixels and writes pixels out as PNG. Data that starts like a JPEG goes
 * to the fast decoder when the build has one; the rest goes through decodePortableWith, which
 * checks the file, decodes it to RGBA and lends the buffer to a callback. decodePortable copies
 * out of that buffer, while decodeImageFileWith passes the caller's callback straight on. Failures
 * are thrown as ImageError.
 */
#include "platform/backends/gles2/pixel_image.hpp"

#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/content/media_check.hpp"

#include "platform/files.hpp"

// The decoder's implementation is portable_codec.cpp.
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::gles2 {

namespace {

// The start-of-image marker and the first byte of the marker after it. The size is tested first,
// so shorter data is never indexed.
bool looksLikeJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

} // namespace

namespace {

void decodePortableWith(const std::uint8_t* data, std::size_t size, const std::string& name,
                        const std::function<void(const RgbaView&)>& use) {
    // stb_image takes the length as an int, so the casts below need this bound.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        throw ImageError(name + ": file too large to decode");
    }
    // The file is walked whole before the decoder sees it, which refuses the damage the
    // portable decoder does not survive (tables beyond their arrays) and sizes beyond the limit
    // before anything is allocated for them.
    if (std::string fault = pictureFault({data, size}); !fault.empty()) {
        throw ImageError(name + ": " + fault);
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
        throw ImageError(name + ": not a picture this game reads (" + stbi_failure_reason() + ")");
    }
    // Every picture becomes RGBA: a software GL uploads four bytes a pixel several times
    // faster than three, and the textures take four anyway.
    bool opaque = channels == 1 || channels == 3;
    // stb_image fills in an alpha of 255 where the file has none, yet still reports the file's own
    // channel count; that is why `opaque` comes from `channels` and not from the pixels.
    int wanted = 4;
    stbi_uc* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, wanted);
    if (!pixels) {
        throw ImageError(name + ": cannot decode (" + stbi_failure_reason() + ")");
    }
    // The buffer is freed on both ways out, as `use` may throw. `use` must not keep the pointer
    // after it returns.
    try {
        use(RgbaView{width, height, opaque, pixels});
    } catch (...) {
        stbi_image_free(pixels);
        throw;
    }
    stbi_image_free(pixels);
}

std::string readFile(const std::string& path) {
    return readWholeFileOr<ImageError>(path, "picture");
}

// Borrows the string's memory: valid only while the string lives unchanged.
const std::uint8_t* bytesOf(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

} // namespace

PixelImage decodePortable(const std::uint8_t* data, std::size_t size, const std::string& name) {
    PixelImage image;
    decodePortableWith(data, size, name, [&](const RgbaView& view) {
        image = PixelImage{view.width, view.height, 4, {}, view.opaque};
        // The copy is needed because the lent buffer is freed once this callback returns. The cast
        // widens the product: 32768 x 16384 x 4 is 2^31, one more than an int holds.
        image.pixels.assign(view.pixels,
                            view.pixels + static_cast<std::size_t>(view.width) * view.height * 4);
    });
    return image;
}

// An error from the fast decoder goes to the caller; the portable one is not tried afterwards.
PixelImage decodeImage(const std::uint8_t* data, std::size_t size, const std::string& name) {
    if (looksLikeJpeg(data, size) && hasFastJpegDecoder()) {
        return decodeJpegFast(data, size, name);
    }
    return decodePortable(data, size, name);
}

PixelImage decodeImageFile(const std::string& path) {
    std::string bytes = readFile(path);
    return decodeImage(bytesOf(bytes), bytes.size(), path);
}

void decodeImageFileWith(const std::string& path, const std::function<void(const RgbaView&)>& use) {
    std::string bytes = readFile(path);
    if (looksLikeJpeg(bytesOf(bytes), bytes.size()) && hasFastJpegDecoder()) {
        PixelImage image = decodeJpegFast(bytesOf(bytes), bytes.size(), path);
        // RgbaView has no channel count, so this relies on decodeJpegFast giving four bytes a
        // pixel. `image` owns them and outlives the call.
        use(RgbaView{image.width, image.height, image.isOpaque(), image.pixels.data()});
        return;
    }
    decodePortableWith(bytesOf(bytes), bytes.size(), path, use);
}

void writePng(const std::string& path, const PixelImage& image) {
    if (image.channels != 3 && image.channels != 4) {
        throw ImageError(path + ": a PNG takes RGB or RGBA pixels");
    }
    // stb reads height rows of width x channels bytes straight from the buffer, so the size must
    // match exactly: 10 x 10 RGB is 300 bytes.
    if (image.pixels.size() !=
            static_cast<std::size_t>(image.width) * image.height * image.channels ||
        image.width <= 0 || image.height <= 0) {
        throw ImageError(path + ": the pixel buffer does not match the picture size");
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels,
                        image.pixels.data(), image.width * image.channels)) {
        throw ImageError(path + ": cannot write the PNG");
    }
}

} // namespace engine::gles2
