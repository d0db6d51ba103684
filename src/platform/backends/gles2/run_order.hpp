#pragma once

#include "platform/backends/gles2/view_math.hpp"

#include <cstddef>
#include <vector>

namespace engine::gles2 {

// Where a run of quads lies in its transform's input space, for telling whether two runs can
// touch the same pixel.
struct RunBounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // True when the rectangles share a pixel or an edge (an edge counts: no guess about which
    // side the rasteriser gives its pixels to).
    bool meets(const RunBounds& other) const {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
};

// What one run needs for deciding its drawing order.
struct RunPlace {
    std::size_t state = 0; // runs with the same state draw in one call when they are together
    const Mat4* transform = nullptr;
    RunBounds bounds;
};

// The runs in the order to draw them, grouped: a run joins the last earlier group of its state
// when nothing drawn after that group meets it, so the result is the same pixels with fewer
// state changes (the interface's buttons, split at the edge between two strips of their sheet,
// draw as two calls instead of two per button). Only runs under a flat transform (one that maps
// rectangles to rectangles, as the screen's) move, and only past runs under the same transform;
// any other run stays where it is and nothing moves past it.
std::vector<std::vector<std::size_t>> groupRuns(const std::vector<RunPlace>& runs);

// Whether the transform maps axis-aligned rectangles of x and y to axis-aligned rectangles of the
// screen, whatever z is: no rotation, no perspective.
bool isFlat(const Mat4& transform);

// Whether every one of the points lies beyond one and the same edge of the view, where whatever
// is drawn between them changes no pixel.
bool outsideView(const Mat4& transform, const Vec3* points, std::size_t count);

} // namespace engine::gles2
