/*
 * Gathers quads into one vertex list on the CPU and sends them to GL in a single upload. Quads are
 * appended under the current texture, transform and tint, and a change to one of these closes the
 * open run, which is the tail of vertices_ from runStart_ on. A flush closes the last run, copies
 * the vertices into drawing order with mergeable runs side by side, and issues one draw for each
 * merged run. State must therefore be set before the quads it applies to.
 */
#include "platform/backends/gles2/quad_batch.hpp"

#include <algorithm>
#include <cstddef>

namespace engine::gles2 {

void bindColoredVertexLayout(const GlApi& gl) {
    auto stride = static_cast<GLsizei>(sizeof(ColoredVertex));
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(ColoredVertex, x)));
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(ColoredVertex, u)));
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(ColoredVertex, r)));
}

// The uniform locations are looked up once, so the program must already be linked; it and the GL
// table are held by reference and must outlive the batch.
QuadBatch::QuadBatch(const GlApi& gl, const ShaderProgram& program)
    : gl_(gl), program_(program), transformUniform_(program.uniform("uTransform")),
      tintUniform_(program.uniform("uTint")) {
    gl_.GenBuffers(1, &buffer_);
}

QuadBatch::~QuadBatch() {
    gl_.DeleteBuffers(1, &buffer_);
}

void QuadBatch::begin(GLuint texture, const Mat4& transform) {
    if (texture != texture_ || transform.m != transform_.m) {
        // The run has to close before the new state is stored, since closeRun() stamps the waiting
        // quads with texture_ and transform_ as they stand.
        closeRun();
        texture_ = texture;
        transform_ = transform;
    }
}

void QuadBatch::add(const ColoredVertex corners[4]) {
    const Vec3 points[4] = {{corners[0].x, corners[0].y, corners[0].z},
                            {corners[1].x, corners[1].y, corners[1].z},
                            {corners[2].x, corners[2].y, corners[2].z},
                            {corners[3].x, corners[3].y, corners[3].z}};
    // A dropped quad adds no vertices, so a run whose quads all lie outside stays empty and
    // closeRun() records nothing for it.
    if (outsideView(transform_, points, 4)) {
        return;
    }
    // Two triangles: bottom-left, bottom-right, top-right and bottom-left, top-right, top-left.
    for (int index : {0, 1, 2, 0, 2, 3}) {
        vertices_.push_back(corners[index]);
    }
}

void QuadBatch::setTint(float r, float g, float b) {
    if (r != tint_[0] || g != tint_[1] || b != tint_[2]) {
        closeRun();
        tint_[0] = r;
        tint_[1] = g;
        tint_[2] = b;
    }
}

void QuadBatch::closeRun() {
    auto end = static_cast<GLsizei>(vertices_.size());
    if (end > runStart_) {
        // The bounds start from the run's first vertex, because starting from zero would stretch
        // them to the origin. They are in untransformed coordinates, which groupRuns compares only
        // between runs of equal transform.
        RunBounds bounds{vertices_[runStart_].x, vertices_[runStart_].y, vertices_[runStart_].x,
                         vertices_[runStart_].y};
        for (GLsizei i = runStart_; i < end; ++i) {
            bounds.minX = std::min(bounds.minX, vertices_[i].x);
            bounds.maxX = std::max(bounds.maxX, vertices_[i].x);
            bounds.minY = std::min(bounds.minY, vertices_[i].y);
            bounds.maxY = std::max(bounds.maxY, vertices_[i].y);
        }
        runs_.push_back({texture_,
                         transform_,
                         {tint_[0], tint_[1], tint_[2]},
                         runStart_,
                         end - runStart_,
                         bounds});
    }
    runStart_ = end;
}

std::vector<QuadBatch::Run> QuadBatch::mergedRuns() {
    auto sameState = [](const Run& a, const Run& b) {
        return a.texture == b.texture && a.transform.m == b.transform.m && a.tint[0] == b.tint[0] &&
               a.tint[1] == b.tint[1] && a.tint[2] == b.tint[2];
    };
    std::vector<RunPlace> places;
    places.reserve(runs_.size());
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        // A run's state is the index of the earliest run with equal state: textures A, B, A under
        // one transform and tint give 0, 1, 0.
        std::size_t state = i;
        for (std::size_t k = 0; k < i; ++k) {
            if (sameState(runs_[k], runs_[i])) {
                state = k;
                break;
            }
        }
        // The place points into runs_, which must not grow or shrink until groupRuns has returned.
        places.push_back({state, &runs_[i].transform, runs_[i].bounds});
    }
    std::vector<Run> merged;
    ordered_.clear();
    for (const std::vector<std::size_t>& group : groupRuns(places)) {
        Run run = runs_[group.front()];
        // first and count now refer to ordered_, not vertices_. If runs A, B, A of 6 vertices each
        // form the groups {0, 2} and {1}, A gets first 0 and count 12, and B gets first 12 and
        // count 6.
        run.first = static_cast<GLsizei>(ordered_.size());
        for (std::size_t member : group) {
            const Run& part = runs_[member];
            ordered_.insert(ordered_.end(), vertices_.begin() + part.first,
                            vertices_.begin() + part.first + part.count);
        }
        run.count = static_cast<GLsizei>(ordered_.size()) - run.first;
        merged.push_back(run);
    }
    return merged;
}

void QuadBatch::flush() {
    closeRun();
    if (runs_.empty()) {
        vertices_.clear();
        runStart_ = 0;
        return;
    }
    std::vector<Run> runs = mergedRuns();
    program_.use();
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(ordered_.size() * sizeof(ColoredVertex)),
                   ordered_.data(), GL_STREAM_DRAW);
    bindColoredVertexLayout(gl_);
    // A null `last` makes the first run set transform, tint and texture whatever GL held before.
    const Run* last = nullptr;
    for (const Run& run : runs) {
        if (!last || run.transform.m != last->transform.m) {
            gl_.UniformMatrix4fv(transformUniform_, 1, GL_FALSE, run.transform.m.data());
        }
        if (!last || run.tint[0] != last->tint[0] || run.tint[1] != last->tint[1] ||
            run.tint[2] != last->tint[2]) {
            gl_.Uniform4f(tintUniform_, run.tint[0], run.tint[1], run.tint[2], 1);
        }
        if (!last || run.texture != last->texture) {
            gl_.BindTexture(GL_TEXTURE_2D, run.texture);
        }
        gl_.DrawArrays(GL_TRIANGLES, run.first, run.count);
        last = &run;
    }
    runs_.clear();
    vertices_.clear();
    // runStart_ indexes vertices_, so both are reset together. The current texture, transform and
    // tint outlive the flush.
    runStart_ = 0;
}

} // namespace engine::gles2
