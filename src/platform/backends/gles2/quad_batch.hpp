#pragma once

#include "platform/backends/gles2/gl_api.hpp"
#include "platform/backends/gles2/run_order.hpp"
#include "platform/backends/gles2/shader_program.hpp"
#include "platform/backends/gles2/view_math.hpp"

#include <vector>

namespace engine::gles2 {

// The vertex of textured, tinted quads; attribute locations 0, 1, 2.
struct ColoredVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Collects quads that share one texture and one transform and draws them in one call, so a
// HUD line of forty glyphs costs one draw. The runs of quads wait until flush(), which sends all
// their vertices in one upload and draws them with only the texture (and, where it changes, the
// transform or tint) set between draws: on a software rasteriser behind a browser each batch's
// own upload and state after the panorama cost more than its pixels. For the same reason runs
// are drawn in an order with fewer texture changes where that changes no pixel (groupRuns), and
// a quad wholly beside the view (a panel slid away) is not drawn at all.
class QuadBatch {
public:
    QuadBatch(const GlApi& gl, const ShaderProgram& program);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a new run when the texture or transform changes.
    void begin(GLuint texture, const Mat4& transform);
    // Corners in order bottom-left, bottom-right, top-right, top-left, each with its
    // picture coordinate. Dropped when it lies wholly beyond an edge of the view.
    void add(const ColoredVertex corners[4]);
    // Draws every pending run, in order.
    void flush();
    // Scales the colour of everything drawn from now on (the darkness, folded into the draws).
    void setTint(float r, float g, float b);

private:
    struct Run {
        GLuint texture;
        Mat4 transform;
        float tint[3];
        GLsizei first;
        GLsizei count;
        RunBounds bounds;
    };
    void closeRun();
    // The runs' vertices in drawing order, with each group's runs as one.
    std::vector<Run> mergedRuns();

    const GlApi& gl_;
    const ShaderProgram& program_;
    GLint transformUniform_;
    GLint tintUniform_;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    Mat4 transform_;
    float tint_[3] = {1, 1, 1};
    std::vector<ColoredVertex> vertices_;
    std::vector<ColoredVertex> ordered_; // vertices_ in drawing order, kept for its capacity
    std::vector<Run> runs_;
    GLsizei runStart_ = 0;
};

// Points the three attributes at interleaved ColoredVertex data in the bound buffer.
void bindColoredVertexLayout(const GlApi& gl);

} // namespace engine::gles2
