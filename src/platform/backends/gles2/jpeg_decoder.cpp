#include "platform/backends/gles2/jpeg_decoder.hpp"

#ifdef AFTERHOURS_HAS_LIBJPEG
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#endif

namespace engine::gles2 {

#ifdef AFTERHOURS_HAS_LIBJPEG

namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void trapError(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Plain C state only between setjmp and longjmp, so the jump skips no destructor. Returns false
// with trap.message set on a decoding error.
bool decodeInto(const std::uint8_t* data, std::size_t size, ErrorTrap& trap,
                jpeg_decompress_struct& info, std::vector<std::uint8_t>& out, int& width,
                int& height) {
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = trapError;
    trap.message[0] = '\0';
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    // The caller sized the buffer from the header, so nothing here allocates C++ memory.
    std::uint8_t* pixels = out.data();
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Reads only the header to size the buffer before the trapped decode runs.
bool readSize(const std::uint8_t* data, std::size_t size, ErrorTrap& trap, int& width,
              int& height) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = trapError;
    trap.message[0] = '\0';
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool hasFastJpegDecoder() {
    return true;
}

PixelImage decodeJpegFast(const std::uint8_t* data, std::size_t size, const std::string& name) {
    ErrorTrap trap{};
    int width = 0, height = 0;
    if (!readSize(data, size, trap, width, height)) {
        throw ImageError(name + ": not a readable JPEG (" + trap.message + ")");
    }
    // Refuse sizes no texture could hold before allocating for them.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        throw ImageError(name + ": JPEG size " + std::to_string(width) + "x" +
                         std::to_string(height) + " is out of range");
    }
    PixelImage image{width, height, 3, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    jpeg_decompress_struct info{};
    int decodedWidth = 0, decodedHeight = 0;
    if (!decodeInto(data, size, trap, info, image.pixels, decodedWidth, decodedHeight) ||
        decodedWidth != width || decodedHeight != height) {
        throw ImageError(name + ": cannot decode the JPEG (" + trap.message + ")");
    }
    return image;
}

#else

bool hasFastJpegDecoder() {
    return false;
}

PixelImage decodeJpegFast(const std::uint8_t*, std::size_t, const std::string& name) {
    throw ImageError(name + ": this build has no fast JPEG decoder");
}

#endif

} // namespace engine::gles2
