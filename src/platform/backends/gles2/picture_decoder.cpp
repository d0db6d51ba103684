/*
 * Decodes a picture file to RGBA and packs it strip by strip, each strip in a format of its own.
 * Where PNG rows can be read singly they stream through a packer, so the whole RGBA picture need
 * not be held; otherwise the file is decoded whole and packed from that view. A request with parts
 * goes through SheetPartPacker, which may need the rows a second time, and one without follows
 * PictureTexture's layout. The strips must keep the layout's order and number, because the upload
 * matches them to the texture by index.
 */
#include "platform/backends/gles2/picture_decoder.hpp"

#include "platform/backends/gles2/picture_texture.hpp"
#include "platform/backends/gles2/pixel_image.hpp"
#include "platform/backends/gles2/png_rows.hpp"
#include "platform/backends/gles2/sheet_part_packer.hpp"
#include "platform/backends/gles2/texel_packing.hpp"

#include <cstring>
#include <map>

namespace engine::gles2 {

namespace {

// An opaque picture takes 16 bits without a look at its texels; otherwise each strip is judged by
// its own, so one soft edge does not widen the others.
TexelFormat stripFormat(bool opaque, const std::uint8_t* rgba, std::size_t texels) {
    return opaque ? TexelFormat::Rgb565 : narrowestFormat(rgba, texels);
}

// Packs RGBA rows into the picture's strips as they arrive: only the strips the rows reach so
// far are held as RGBA (a strip's texture repeats the row beyond each inner edge, so two are
// open at a boundary).
class StripPacker {
public:
    explicit StripPacker(PackedPicture& packed) : packed_(packed) {}

    // Must run before the first row: row() takes its width and strip boundaries from here.
    void start(const PngRowsInfo& info) {
        packed_.width = info.width;
        packed_.height = info.height;
        packed_.opaque = info.opaque;
        layout_ = PictureTexture::layout(info.width, info.height, TexelFormat::Rgba8);
        packed_.strips.resize(layout_.size());
    }

    // Rows must come from the top down without gaps, since a strip's last row alone closes it. If
    // one strip's texture covers rows 0 to 512 and the next 511 to 1023, rows 511 and 512 are
    // copied into both, and row 512 packs the first and moves next_ to 1.
    void row(int y, const std::uint8_t* rgba) {
        const std::size_t rowBytes = static_cast<std::size_t>(packed_.width) * 4;
        for (std::size_t i = next_; i < layout_.size() && layout_[i].textureFirstRow <= y; ++i) {
            const PictureTexture::Strip& strip = layout_[i];
            if (y >= strip.textureFirstRow + strip.textureRows) {
                continue;
            }
            std::vector<std::uint8_t>& rows = open_[i];
            // Allocates on the strip's first row and changes nothing on later ones.
            rows.resize(static_cast<std::size_t>(strip.textureRows) * rowBytes);
            // The offset counts from the strip's own first texture row: row 600 of a strip
            // starting at 511 lands at index 89.
            std::memcpy(rows.data() +
                            static_cast<std::size_t>(y - strip.textureFirstRow) * rowBytes,
                        rgba, rowBytes);
            if (y == strip.textureFirstRow + strip.textureRows - 1) {
                // rows refers into open_, so packing has to come before the erase that frees it.
                pack(i, rows);
                open_.erase(i);
                next_ = i + 1;
            }
        }
    }

    // Every strip came whole.
    bool complete() const { return next_ == layout_.size() && open_.empty(); }

private:
    void pack(std::size_t i, const std::vector<std::uint8_t>& rows) {
        const PictureTexture::Strip& strip = layout_[i];
        std::size_t texels = static_cast<std::size_t>(packed_.width) * strip.textureRows;
        TexelFormat format = stripFormat(packed_.opaque, rows.data(), texels);
        packed_.strips[i] = {format, packRows(rows.data(), packed_.width, strip.textureFirstRow,
                                              strip.textureRows, format)};
    }

    PackedPicture& packed_;
    std::vector<PictureTexture::Strip> layout_;
    std::map<std::size_t, std::vector<std::uint8_t>> open_;
    std::size_t next_ = 0;
};

} // namespace

namespace {

// Makes up to two passes over the rows: the first shows each one to the packer, and the second
// runs only if the packer then still needs them for packing.
PackedPicture decodeParts(const std::string& path, const std::vector<SheetPart>& parts) {
    PackedPicture packed;
    SheetPartPacker packer(packed, parts);
    auto start = [&](const PngRowsInfo& info) {
        packer.start(info.width, info.height, info.opaque);
    };
    auto firstRead = [&](int y, const std::uint8_t* rgba) { packer.firstRead(y, rgba); };
    if (readsPngRows() && readPngRows(path, start, firstRead)) {
        if (packer.needsPacking()) {
            // The size is already known from the first pass, so this one ignores it.
            readPngRows(
                path, [](const PngRowsInfo&) {},
                [&](int y, const std::uint8_t* rgba) { packer.row(y, rgba); });
        }
        if (!packer.finish()) {
            throw ImageError(path + ": decoded fewer rows than its size");
        }
        return packed;
    }
    // Here the whole picture is in memory, so both passes walk the same pixels instead of decoding
    // the file again.
    decodeImageFileWith(path, [&](const RgbaView& image) {
        packer.start(image.width, image.height, image.opaque);
        auto rowOf = [&](int y) {
            return image.pixels + static_cast<std::size_t>(y) * image.width * 4;
        };
        for (int y = 0; y < image.height; ++y) {
            packer.firstRead(y, rowOf(y));
        }
        for (int y = 0; packer.needsPacking() && y < image.height; ++y) {
            packer.row(y, rowOf(y));
        }
        packer.finish();
    });
    return packed;
}

} // namespace

PackedPicture decodePacked(const std::string& path, const std::vector<SheetPart>& parts) {
    if (!parts.empty()) {
        return decodeParts(path, parts);
    }
    PackedPicture packed;
    if (readsPngRows()) {
        StripPacker packer(packed);
        if (readPngRows(
                path, [&](const PngRowsInfo& info) { packer.start(info); },
                [&](int y, const std::uint8_t* rgba) { packer.row(y, rgba); })) {
            // A file that ends early would leave strips empty or half filled, so it is an error
            // rather than a picture.
            if (!packer.complete()) {
                throw ImageError(path + ": decoded fewer rows than its size");
            }
            return packed;
        }
    }
    decodeImageFileWith(path, [&](const RgbaView& image) {
        packed.width = image.width;
        packed.height = image.height;
        packed.opaque = image.opaque;
        for (const PictureTexture::Strip& strip :
             PictureTexture::layout(image.width, image.height, TexelFormat::Rgba8)) {
            // Points straight into the decoded picture, so rows shared by neighbouring strips are
            // read twice but not copied. The cast keeps the product out of int range: row 511 at a
            // width of 2048 starts at byte 4,186,112.
            const std::uint8_t* rows =
                image.pixels + static_cast<std::size_t>(strip.textureFirstRow) * image.width * 4;
            std::size_t texels = static_cast<std::size_t>(image.width) * strip.textureRows;
            TexelFormat format = stripFormat(packed.opaque, rows, texels);
            packed.strips.push_back({format, packRows(rows, image.width, strip.textureFirstRow,
                                                      strip.textureRows, format)});
        }
    });
    return packed;
}

} // namespace engine::gles2
