#pragma once

#include "platform/backends/gles2/gl_api.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gles2 {

// A shader that does not compile or link; the message carries the driver's log.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines put in front of a shader body so that one source compiles as GLSL ES 1.00 and as
// GLSL 3.30 core. Bodies use `attribute`/`varying`/`texture2D` and write FRAG_COLOR.
std::string shaderPreamble(GlFlavour flavour, bool fragment);

// A linked program with its attributes bound to fixed locations, in the order given.
class ShaderProgram {
public:
    ShaderProgram(const GlApi& gl, const std::string& name, const std::string& vertexBody,
                  const std::string& fragmentBody, const std::vector<std::string>& attributes);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { gl_.UseProgram(program_); }
    // -1 when the program has no such uniform (the driver may drop unused ones).
    GLint uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

private:
    GLuint compile(GLenum kind, const std::string& source);
    // Why the shader did not compile; empty when it did.
    std::string compileFailure(GLenum kind, GLuint shader) const;

    const GlApi& gl_;
    std::string name_;
    GLuint program_ = 0;
};

} // namespace engine::gles2
