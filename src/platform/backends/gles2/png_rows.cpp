/*
 * Decodes a PNG to RGBA one row at a time, so that only the compressed file and a single decoded
 * row are held here. readPngRows loads and checks the file and owns libpng's structures; readRows
 * does the decoding under setjmp. `start` is called once, before the rows, which follow from the
 * top. A false result means the picture needs another decoder (not a PNG, or interlaced), while
 * damage throws ImageError. Built without libpng, both functions just answer false.
 */
#include "platform/backends/gles2/png_rows.hpp"

#include "platform/backends/gles2/pixel_image.hpp"

#if AFTERHOURS_HAS_LIBPNG

#include "platform/content/media_check.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine::gles2 {

namespace {

// Serves libpng both as the input to read from and as the place for its error message. The message
// is a fixed array, so that a longjmp leaves nothing to free.
struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char error[200] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // `at` never passes `size`, so the subtraction cannot wrap, whereas `at + count` might.
    if (count > source->size - source->at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

[[noreturn]] void fail(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    // Copies at most 199 characters; the last byte stays zero from the initializer and ends the
    // string.
    std::strncpy(source->error, message, sizeof source->error - 1);
    // libpng requires that its error handler does not return; this lands in the setjmp of
    // readRows.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Everything between setjmp and the reads is plain data: libpng's errors come back by longjmp,
// which must cross no destructor. `rowBuffer` is sized by `start` before the first row.
bool readRows(png_structp png, png_infop info, const std::function<void(const PngRowsInfo&)>& start,
              const std::function<void(int, const std::uint8_t*)>& row,
              std::vector<std::uint8_t>& rowBuffer, bool& interlaced) {
    // Zero on the first pass, 1 when `fail` jumps back here. `rowBuffer` belongs to the caller, so
    // the jump skips no destructor of it.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE) {
        // True with the flag set keeps this apart from a decoding error; no callback has run yet.
        interlaced = true;
        return true;
    }
    // Asked before the transformations below: a tRNS chunk gives transparency to a picture whose
    // colour type has no alpha, and the expansion turns it into an alpha channel.
    const bool opaque =
        (colour & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS);
    // Together these bring every kind to four bytes a pixel. A 1-bit grey picture becomes 8-bit
    // grey, then RGB, then gets a filler of 255 as its alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (opaque) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    // The update above makes this the size after conversion. A row 100 pixels wide must take 400
    // bytes, or png_read_row would not match the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_error(png, "rows of an unexpected layout");
    }
    start(PngRowsInfo{static_cast<int>(width), static_cast<int>(height), opaque});
    rowBuffer.resize(static_cast<std::size_t>(width) * 4);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, rowBuffer.data(), nullptr);
        // The same buffer is used for the next row, so the callback must copy what it keeps.
        row(static_cast<int>(y), rowBuffer.data());
    }
    // Reads the chunks after the pixels; an error here still fails the decode, though all rows
    // have been handed over.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool readsPngRows() {
    return true;
}

bool readPngRows(const std::string& path, const std::function<void(const PngRowsInfo&)>& start,
                 const std::function<void(int y, const std::uint8_t* rgba)>& row) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw ImageError(path + ": cannot open the picture");
    }
    // The file was opened at its end, so the position is its size.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    png_byte signature[8] = {};
    if (bytes.size() < sizeof signature ||
        !in.read(reinterpret_cast<char*>(signature), sizeof signature) ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return false; // not a PNG: the whole-picture decoder says what it is
    }
    // Back to the start, because libpng reads the signature itself from `bytes`.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        throw ImageError(path + ": cannot read the picture");
    }
    // The same checks as the whole-picture decoder: damage and sizes beyond the limit are
    // refused before anything is allocated for them.
    if (std::string fault = pictureFault({bytes.data(), bytes.size()}); !fault.empty()) {
        throw ImageError(path + ": " + fault);
    }
    // Points into `bytes`; both must outlive `png`, which keeps the address of `source`.
    Source source{bytes.data(), bytes.size()};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, &fail, &ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // `info` is also null when `png` is, so one test covers both.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw ImageError(path + ": out of memory to decode");
    }
    png_set_read_fn(png, &source, &readBytes);
    std::vector<std::uint8_t> rowBuffer;
    bool interlaced = false;
    bool read = false;
    // The callbacks may throw, and so may the row buffer's allocation; libpng's structures are
    // freed before the exception goes on.
    try {
        read = readRows(png, info, start, row, rowBuffer, interlaced);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        throw ImageError(path + ": cannot decode (" + source.error + ")");
    }
    return !interlaced;
}

} // namespace engine::gles2

#else

namespace engine::gles2 {

bool readsPngRows() {
    return false;
}

// The same answer as for a file that is not a PNG, with no callback called, so callers need no
// separate case.
bool readPngRows(const std::string&, const std::function<void(const PngRowsInfo&)>&,
                 const std::function<void(int, const std::uint8_t*)>&) {
    return false;
}

} // namespace engine::gles2

#endif
