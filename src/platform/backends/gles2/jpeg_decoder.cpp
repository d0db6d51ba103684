/*
 * Decodes JPEG data with libjpeg in bands of rows that are handed to a sink, either as RGBA or
 * packed to 16 bits. decodeJpegBands first reads the header for the scaled width, allocates the
 * buffers, and then runs the decode proper, which parses the header again. Errors inside libjpeg
 * jump back to a setjmp point and come out as a result code, and only then are they turned into an
 * ImageError. A sink that refuses the size or a band ends the decode early, without an exception.
 * Builds without libjpeg get versions that report no decoder and throw.
 */
#include "platform/backends/gles2/jpeg_decoder.hpp"

#include "platform/backends/gles2/texel_packing.hpp"

#include "platform/content/media_check.hpp"

#ifdef AFTERHOURS_HAS_LIBJPEG
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#endif

#include <algorithm>
#include <cstring>

namespace engine::gles2 {

#ifdef AFTERHOURS_HAS_LIBJPEG

namespace {

// The manager must stay the first member: libjpeg is given only its address, and trapError casts
// that address back to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// A damaged but decodable picture is drawn as it is; the decoder's warning would only be noise on
// the player's terminal.
void ignoreWarning(j_common_ptr) {}

// Replaces libjpeg's default handler, which would exit the process. It must not return, because
// libjpeg does not expect to continue after a fatal error.
void trapError(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

enum class Outcome { Done, Stopped, Failed, BadSize };

// Needs the header to have been read. readWidth and decodeTrapped both go through it, so the
// buffers are sized for the same scaled width that is decoded.
void configureOutput(jpeg_decompress_struct& info, JpegOutput output) {
    if (output.rgb565) {
        info.out_color_space = JCS_RGB; // packed to 16 bits here, with a dither of our own
    } else {
        info.out_color_space = JCS_EXT_RGBA;
    }
    info.scale_num = 1;
    // Scale is a divisor from 1 to 8: 4 turns a picture 1600 wide into one of 400, and 0 is
    // treated as 1.
    info.scale_denom = static_cast<unsigned>(std::clamp(output.scale, 1, 8));
    jpeg_calc_output_dimensions(&info);
}

// Between setjmp and a longjmp only plain C state lives in this frame, so the jump skips no
// destructor; the band buffer and the sink live in the caller. The sink's calls return before
// libjpeg runs again, so an error jump never passes through them.
Outcome decodeTrapped(const std::uint8_t* data, std::size_t size, ErrorTrap& trap,
                      jpeg_decompress_struct& info, int bandRows, std::vector<std::uint8_t>& band,
                      std::vector<std::uint8_t>& rgbRow, const JpegBandSink& sink,
                      JpegOutput output) {
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = trapError;
    trap.manager.output_message = ignoreWarning;
    trap.message[0] = '\0';
    // Has to be set before the first libjpeg call that can fail, since trapError jumps here.
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return Outcome::Failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    configureOutput(info, output);
    int width = static_cast<int>(info.output_width);
    int height = static_cast<int>(info.output_height);
    // Sizes no texture could hold are refused before anything is allocated for them.
    if (!pictureSizeFault(width, height).empty()) {
        jpeg_destroy_decompress(&info);
        return Outcome::BadSize;
    }
    if (!sink.size(width, height)) {
        jpeg_destroy_decompress(&info);
        return Outcome::Stopped;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * output.bytesPerPixel();
    if (band.size() < stride * static_cast<std::size_t>(bandRows) ||
        (output.rgb565 && rgbRow.size() < static_cast<std::size_t>(width) * 3)) {
        // Too small a buffer from the caller: nothing to decode into.
        jpeg_destroy_decompress(&info);
        return Outcome::Stopped;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        int first = static_cast<int>(info.output_scanline);
        // The last band may be short: 100 rows in bands of 64 arrive as 64 and then 36, so a sink
        // must use the row count it is given.
        int rows = std::min(bandRows, height - first);
        for (int r = 0; r < rows;) {
            std::uint8_t* target = band.data() + static_cast<std::size_t>(r) * stride;
            // RGBA rows are decoded straight into the band, while 16-bit output goes through a
            // separate RGB row first.
            JSAMPROW row = output.rgb565 ? rgbRow.data() : target;
            if (jpeg_read_scanlines(&info, &row, 1) == 1) {
                if (output.rgb565) {
                    // Passes the row's position in the picture, not in the band, so the packing
                    // does not depend on where bands begin.
                    packRowTo565(rgbRow.data(), 3, width, first + r,
                                 reinterpret_cast<std::uint16_t*>(target));
                }
                ++r;
            }
        }
        if (!sink.band(first, rows, band.data())) {
            // Finishing is not an option here, because libjpeg raises an error when rows are still
            // unread.
            jpeg_abort_decompress(&info);
            jpeg_destroy_decompress(&info);
            return Outcome::Stopped;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Outcome::Done;
}

// Reads only the header, for the width the band buffer needs.
int readWidth(const std::uint8_t* data, std::size_t size, JpegOutput output) {
    ErrorTrap trap{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = trapError;
    trap.manager.output_message = ignoreWarning;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        // No valid width is negative, so the caller's range check catches this failure as well.
        return -1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    configureOutput(info, output);
    int width = static_cast<int>(info.output_width);
    jpeg_destroy_decompress(&info);
    return width;
}

} // namespace

bool hasFastJpegDecoder() {
    return true;
}

bool decodeJpegBands(const std::uint8_t* data, std::size_t size, const std::string& name,
                     int bandRows, const JpegBandSink& sink, JpegOutput output) {
    // Learning the width beforehand lets the vectors be allocated here, outside the function that
    // a longjmp may return to.
    int width = readWidth(data, size, output);
    if (width <= 0 || width > kMaxPictureSide) {
        throw ImageError(name + ": not a readable JPEG");
    }
    // With zero rows per band the decode loop would never advance.
    bandRows = std::max(bandRows, 1);
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * output.bytesPerPixel() *
                                   bandRows);
    std::vector<std::uint8_t> rgbRow(output.rgb565 ? static_cast<std::size_t>(width) * 3 : 0);
    ErrorTrap trap{};
    jpeg_decompress_struct info{};
    switch (decodeTrapped(data, size, trap, info, bandRows, band, rgbRow, sink, output)) {
    case Outcome::Done:
        return true;
    case Outcome::Stopped:
        return false;
    case Outcome::BadSize:
        throw ImageError(name + ": JPEG size is out of range");
    case Outcome::Failed:
        break;
    }
    // The trap lives in this function, so the message written before the jump is still there to
    // report.
    throw ImageError(name + ": cannot decode the JPEG (" + trap.message + ")");
}

#else

bool hasFastJpegDecoder() {
    return false;
}

// Keeps the same signature, so callers compile either way and can ask hasFastJpegDecoder first.
bool decodeJpegBands(const std::uint8_t*, std::size_t, const std::string& name, int,
                     const JpegBandSink&, JpegOutput) {
    throw ImageError(name + ": this build has no fast JPEG decoder");
}

#endif

// Collects the bands into one whole image, marked opaque because JPEG carries no alpha.
PixelImage decodeJpegFast(const std::uint8_t* data, std::size_t size, const std::string& name) {
    PixelImage image;
    image.channels = 4;
    image.opaque = true;
    JpegBandSink sink{[&](int width, int height) {
                          image.width = width;
                          image.height = height;
                          // Runs before the first band arrives, so the copies below have their
                          // full destination.
                          image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
                          return true;
                      },
                      [&](int firstRow, int rows, const std::uint8_t* rgba) {
                          std::size_t stride = static_cast<std::size_t>(image.width) * 4;
                          // Counts four bytes per pixel, so this sink fits only RGBA output.
                          std::memcpy(image.pixels.data() + firstRow * stride, rgba, rows * stride);
                          return true;
                      }};
    // The returned bool can be ignored because both callbacks return true; failures arrive as
    // ImageError.
    decodeJpegBands(data, size, name, 64, sink);
    return image;
}

} // namespace engine::gles2
