#include "platform/backends/gles2/quad_batch.hpp"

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
        closeRun();
        texture_ = texture;
        transform_ = transform;
    }
}

void QuadBatch::add(const ColoredVertex corners[4]) {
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
        runs_.push_back(
            {texture_, transform_, {tint_[0], tint_[1], tint_[2]}, runStart_, end - runStart_});
    }
    runStart_ = end;
}

void QuadBatch::flush() {
    closeRun();
    if (runs_.empty()) {
        return;
    }
    program_.use();
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices_.size() * sizeof(ColoredVertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    bindColoredVertexLayout(gl_);
    const Run* last = nullptr;
    for (const Run& run : runs_) {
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
    runStart_ = 0;
}

} // namespace engine::gles2
