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
        flush();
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
        flush();
        tint_[0] = r;
        tint_[1] = g;
        tint_[2] = b;
    }
}

void QuadBatch::flush() {
    if (vertices_.empty()) {
        return;
    }
    program_.use();
    gl_.UniformMatrix4fv(transformUniform_, 1, GL_FALSE, transform_.m.data());
    gl_.Uniform4f(tintUniform_, tint_[0], tint_[1], tint_[2], 1);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices_.size() * sizeof(ColoredVertex)),
                   vertices_.data(), GL_STREAM_DRAW);
    bindColoredVertexLayout(gl_);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

} // namespace engine::gles2
