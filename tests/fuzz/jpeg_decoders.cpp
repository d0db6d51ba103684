// The picture decoders the window backend uses: the fast JPEG decoder (whole and banded) and the
// portable one, on any bytes. Each decodes within the size limit or throws ImageError.

#include "platform/backends/gles2/jpeg_decoder.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/content/media_check.hpp"

#include <cstdint>
#include <cstdlib>

namespace {

void checkDecoded(const engine::gles2::PixelImage& image) {
    if (!engine::pictureSizeFault(image.width, image.height).empty() ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * image.height * image.channels) {
        std::abort();
    }
}

} // namespace

// Decoding a large picture runs the same code as a small one, only for longer: a few header
// bytes can ask for 32 million pixels, which would make every such input a timeout.
constexpr long long kLargestFuzzedPixels = 1 << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine::gles2;
    if (auto claimed = engine::pictureSizeOf({data, size});
        claimed &&
        static_cast<long long>(claimed->width) * claimed->height > kLargestFuzzedPixels) {
        return 0;
    }
    try {
        checkDecoded(decodePortable(data, size, "fuzz"));
    } catch (const ImageError&) {
    }
    if (!hasFastJpegDecoder()) {
        return 0;
    }
    try {
        checkDecoded(decodeJpegFast(data, size, "fuzz"));
    } catch (const ImageError&) {
    }
    try {
        // Odd band heights, and a sink that stops part way.
        int rowsSeen = 0;
        JpegBandSink sink{[](int, int) { return true; },
                          [&](int, int rows, const std::uint8_t*) {
                              rowsSeen += rows;
                              return rowsSeen < 40;
                          }};
        decodeJpegBands(data, size, "fuzz", 7, sink);
    } catch (const ImageError&) {
    }
    return 0;
}
