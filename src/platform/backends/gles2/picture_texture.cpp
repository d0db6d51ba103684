/*
 * Lays a picture out as rectangles, each backed by a texture of its own, and fills them as pixels
 * arrive. The constructors work out only the geometry, through stripOf; textures come later, from
 * update for rows in the picture's format or from setStrip for one strip whole. Both ask the spare
 * textures first, where some were given, and allocate when none fits. giveStripsTo passes a
 * panorama's textures on to those spares.
 */
#include "platform/backends/gles2/picture_texture.hpp"

#include <algorithm>

namespace engine::gles2 {

PictureTexture::PictureTexture(int width, int height, bool opaque, TexelFormat format)
    : width_(width), height_(height), opaque_(opaque), format_(format),
      strips_(layout(width, height, format)) {}

PictureTexture::PictureTexture(int width, int height, bool opaque,
                               const std::vector<SheetPart>& parts)
    : width_(width), height_(height), opaque_(opaque), strips_(partsLayout(width, height, parts)),
      parts_(parts) {}

namespace {

// Where a strip's texture sits in the picture along one axis: `first`/`count` the texels it
// draws, `textureFirst`/`textureCount` those it holds; `origin`/`scale` map the picture's
// coordinate into the texture's.
void placeAlong(int size, int first, int next, int& textureFirst, int& textureCount, float& from,
                float& to, float& origin, float& scale) {
    // One texel more on each side, clamped at the picture's border. Of 1024 rows, a strip drawing
    // 128 to 255 holds 127 to 256, so 130 rows; v = 0.125 then maps to (128 - 127) / 130, just
    // past the extra row.
    textureFirst = std::max(0, first - 1);
    textureCount = std::min(size, next + 1) - textureFirst;
    from = static_cast<float>(first) / static_cast<float>(size);
    to = static_cast<float>(next) / static_cast<float>(size);
    origin = static_cast<float>(textureFirst) / static_cast<float>(size);
    scale = static_cast<float>(size) / static_cast<float>(textureCount);
}

PictureTexture::Strip stripOf(int width, int height, const SheetPart& part, TexelFormat format) {
    PictureTexture::Strip strip;
    strip.firstRow = part.y;
    strip.rows = part.height;
    strip.firstColumn = part.x;
    strip.columns = part.width;
    placeAlong(height, part.y, part.bottom(), strip.textureFirstRow, strip.textureRows, strip.v0,
               strip.v1, strip.vOrigin, strip.vScale);
    placeAlong(width, part.x, part.right(), strip.textureFirstColumn, strip.textureColumns,
               strip.u0, strip.u1, strip.uOrigin, strip.uScale);
    strip.format = format;
    return strip;
}

} // namespace

std::vector<PictureTexture::Strip> PictureTexture::layout(int width, int height,
                                                          TexelFormat format) {
    std::size_t bytes = static_cast<std::size_t>(width) * height * bytesPerTexel(format);
    // The second condition leaves each strip at least two rows. A 1024 x 1024 picture at four
    // bytes a texel is exactly kStripFrom and is already split.
    int count = bytes >= kStripFrom && height >= 2 * kStrips ? kStrips : 1;
    std::vector<Strip> strips;
    for (int k = 0; k < count; ++k) {
        // Edges at k/count of the height, where a sphere's rings meet.
        int first = static_cast<int>(static_cast<long long>(height) * k / count);
        // The same formula as the next strip's `first`, so rounding leaves neither gap nor
        // overlap: 100 rows split at 0, 12, 25, 37, 50, 62, 75, 87 and 100.
        int next = static_cast<int>(static_cast<long long>(height) * (k + 1) / count);
        strips.push_back(stripOf(width, height, {0, first, width, next - first}, format));
    }
    return strips;
}

std::vector<PictureTexture::Strip>
PictureTexture::partsLayout(int width, int height, const std::vector<SheetPart>& parts) {
    std::vector<Strip> strips;
    for (const SheetPart& part : parts) {
        // Strips keep the order of the parts, so a part's index is also its strip's.
        strips.push_back(stripOf(width, height, part, TexelFormat::Rgba8));
    }
    return strips;
}

// One part has to contain the whole rectangle; being covered by two parts together does not count.
bool PictureTexture::shows(const SheetPart& part) const {
    return parts_.empty() || std::any_of(parts_.begin(), parts_.end(),
                                         [&](const SheetPart& own) { return own.contains(part); });
}

std::size_t PictureTexture::byteSize() const {
    std::size_t bytes = 0;
    for (const Strip& strip : strips_) {
        // Counts the shared rows too: 1024 rows in eight strips take 1038, two more for each of
        // the seven inner edges. It follows the strip's own format, which setStrip may have
        // changed.
        bytes += static_cast<std::size_t>(strip.textureRows) * strip.textureColumns *
                 bytesPerTexel(strip.format);
    }
    return bytes;
}

std::size_t PictureTexture::bytesCreated() const {
    std::size_t bytes = 0;
    for (const Strip& strip : strips_) {
        if (strip.texture) {
            bytes += strip.texture->byteSize();
        }
    }
    return bytes;
}

void PictureTexture::setStrip(const GlApi& gl, std::size_t strip, TexelFormat format,
                              const std::uint8_t* pixels) {
    // An index out of range throws std::out_of_range. `pixels` must cover all the texture holds,
    // the extra texels around the drawn area included.
    Strip& into = strips_.at(strip);
    into.format = format;
    into.texture =
        spares_ ? spares_->take(into.textureColumns, into.textureRows, format, opaque_) : nullptr;
    if (into.texture) {
        // A spare still holds another picture's texels, so it is overwritten whole.
        into.texture->update(0, 0, into.textureColumns, into.textureRows, pixels);
        return;
    }
    into.texture = std::make_unique<Texture>(gl, into.textureColumns, into.textureRows, opaque_,
                                             format, pixels);
}

// Sizes differ within one picture: of 1024 rows in eight strips, the first and last textures have
// 129 rows, the others 130.
bool PictureTexture::awaits(int textureWidth, int textureHeight) const {
    return std::any_of(strips_.begin(), strips_.end(), [&](const Strip& strip) {
        return !strip.texture && strip.textureColumns == textureWidth &&
               strip.textureRows == textureHeight;
    });
}

void PictureTexture::giveStripsTo(SpareTextures& spares) {
    if (!inStrips()) {
        return; // a sheet's parts and small pictures seldom come again at the same size
    }
    for (Strip& strip : strips_) {
        spares.give(std::move(strip.texture));
    }
}

void PictureTexture::update(const GlApi& gl, int firstRow, int rows, const std::uint8_t* pixels) {
    const std::size_t stride = static_cast<std::size_t>(width_) * bytesPerTexel(format_);
    for (Strip& strip : strips_) {
        // Rows beside an inner edge go to both neighbours: with an edge at 128, rows 127 and 128
        // are uploaded twice. Skipping one would leave a stale row for the filter to blend in.
        int from = std::max(firstRow, strip.textureFirstRow);
        int to = std::min(firstRow + rows, strip.textureFirstRow + strip.textureRows);
        if (from >= to) {
            continue;
        }
        if (!strip.texture && spares_) {
            strip.texture = spares_->take(width_, strip.textureRows, format_, opaque_);
        }
        // Created without pixels; the rows outside this call's range come with later calls.
        if (!strip.texture) {
            strip.texture =
                std::make_unique<Texture>(gl, width_, strip.textureRows, opaque_, format_);
        }
        // Two offsets, one into the texture and one into `pixels`. For rows 100 to 149 and a
        // texture starting at row 127, 23 rows go to texture row 0, read from row 27 of `pixels`.
        strip.texture->update(0, from - strip.textureFirstRow, width_, to - from,
                              pixels + static_cast<std::size_t>(from - firstRow) * stride);
    }
}

} // namespace engine::gles2
