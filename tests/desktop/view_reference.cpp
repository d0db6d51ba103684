/*
 * Predicts on the CPU the colours a panorama view should have and measures a screenshot against
 * them. A pixel becomes a camera ray, the ray a heading and pitch, and those a (u, v) look-up
 * whose result is then darkened. One comparison samples a sparse grid and reports mismatches, the
 * other scans a whole rectangle. Picture rows count from the top and screen rectangles from the
 * bottom, so y is flipped wherever the two meet.
 */
#ifdef AFTERHOURS_HAS_DESKTOP

#include "desktop/view_reference.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace desktop_test {

namespace {

// An absent rectangle contains nothing, so without a skip area the whole grid is sampled.
bool inside(const std::optional<engine::ScreenRect>& rect, float x, float y) {
    return rect && rect->contains({x, y});
}

} // namespace

std::array<float, 3> bilinear(const engine::gles2::PixelImage& picture, float u, float v) {
    // Texel centres sit at half steps: with a width of 4, u = 0.5 gives 1.5, an equal mix of
    // columns 1 and 2. The clamp holds the edge colour instead of wrapping round to the other
    // side.
    float fx = std::clamp(u * static_cast<float>(picture.width) - 0.5f, 0.0f,
                          static_cast<float>(picture.width - 1));
    float fy = std::clamp(v * static_cast<float>(picture.height) - 0.5f, 0.0f,
                          static_cast<float>(picture.height - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // In the last column or row the neighbour is the texel itself, which keeps the read inside the
    // picture.
    int x1 = std::min(x0 + 1, picture.width - 1), y1 = std::min(y0 + 1, picture.height - 1);
    float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    std::array<float, 3> out{};
    for (int c = 0; c < 3; ++c) {
        float top = picture.pixel(x0, y0)[c] * (1 - ax) + picture.pixel(x1, y0)[c] * ax;
        float bottom = picture.pixel(x0, y1)[c] * (1 - ax) + picture.pixel(x1, y1)[c] * ax;
        out[c] = top * (1 - ay) + bottom * ay;
    }
    return out;
}

std::array<float, 3> ReferenceView::expectedAt(int x, int y) const {
    // Aims at the pixel centre and flips y: at a height of 600, row 0 becomes 599.5.
    engine::Vec2 screen{static_cast<float>(x) + 0.5f, static_cast<float>(height - y) - 0.5f};
    engine::Vec3 d = camera.screenPointToRay(screen, width, height).direction.normalized();
    float heading = std::atan2(d.x, d.z) * engine::kRadToDeg;
    // Rounding can push a normalized component just past 1, where asin would give NaN. Straight up
    // is -90 degrees, so v = 0.
    float pitch = std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * engine::kRadToDeg;
    std::array<float, 3> colour =
        bilinear(panorama, heading / 360.0f + 0.5f, pitch / 180.0f + 0.5f);
    for (float& c : colour) {
        c *= 1.0f - darkness;
    }
    return colour;
}

// Coordinates come from the size of `shot` but rays from the size in `reference`, so the two must
// match. If `skip` covers the whole grid, both counts stay 0, so `sampled` tells a real match from
// an empty one.
Comparison compareGrid(const engine::gles2::PixelImage& shot, const ReferenceView& reference,
                       int columns, int rows, float tolerance,
                       std::optional<engine::ScreenRect> skip) {
    Comparison result;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Takes the middle of each grid cell: 4 columns over 800 pixels give x = 100, 300, 500
            // and 700.
            int x = (2 * column + 1) * shot.width / (2 * columns);
            int y = (2 * row + 1) * shot.height / (2 * rows);
            if (inside(skip, static_cast<float>(x), static_cast<float>(shot.height - y))) {
                continue;
            }
            ++result.sampled;
            std::array<float, 3> expected = reference.expectedAt(x, y);
            const std::uint8_t* got = shot.pixel(x, y);
            float worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::fabs(got[c] - expected[c]));
            }
            if (worst > tolerance) {
                // Only the first mismatch is described; later ones just raise the count.
                if (result.mismatched++ == 0) {
                    std::ostringstream where;
                    where << "pixel (" << x << ", " << y << ") is " << int(got[0]) << ","
                          << int(got[1]) << "," << int(got[2]) << " but the reference says "
                          << expected[0] << "," << expected[1] << "," << expected[2];
                    result.firstMismatch = where.str();
                }
            }
        }
    }
    return result;
}

int pixelsDifferingWithin(const engine::gles2::PixelImage& shot, const ReferenceView& reference,
                          const engine::ScreenRect& rect, float threshold) {
    int count = 0;
    int x0 = std::max(0, static_cast<int>(rect.min.x));
    int x1 = std::min(shot.width, static_cast<int>(rect.max().x));
    // The upper edge of the rectangle gives the first row: y from 10 to 30 in a shot 600 high
    // covers rows 570 to 589. A rectangle wholly outside the shot leaves an empty range and a
    // count of 0.
    int top = std::max(0, shot.height - static_cast<int>(rect.max().y));
    int bottom = std::min(shot.height, shot.height - static_cast<int>(rect.min.y));
    for (int y = top; y < bottom; ++y) {
        for (int x = x0; x < x1; ++x) {
            std::array<float, 3> expected = reference.expectedAt(x, y);
            const std::uint8_t* got = shot.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::fabs(got[c] - expected[c]) > threshold) {
                    ++count;
                    // One differing channel is enough, and stopping here counts the pixel once.
                    break;
                }
            }
        }
    }
    return count;
}

} // namespace desktop_test

#endif
