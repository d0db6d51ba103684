/*
 * Builds a GL program from two shader bodies, each behind a preamble that fits it to the GL
 * flavour. The constructor compiles, binds attribute locations and links; only a failed link makes
 * it fetch compile results and logs for the exception it throws. A constructed object therefore
 * owns a linked program until its destructor deletes it.
 */
#include "platform/backends/gles2/shader_program.hpp"

namespace engine::gles2 {

std::string shaderPreamble(GlFlavour flavour, bool fragment) {
    if (flavour == GlFlavour::Es2) {
        // Picture coordinates of a 4K panorama need more than medium precision.
        return fragment
                   ? "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n"
                     "#else\nprecision mediump float;\n#endif\n#define FRAG_COLOR gl_FragColor\n"
                   : "#version 100\n";
    }
    // Core GLSL lacks gl_FragColor and the older keywords, so macros map them; `varying` becomes
    // `out` in the vertex stage and `in` in the fragment stage. The #version line must stay first,
    // so a body cannot bring its own.
    return fragment ? "#version 330 core\n#define varying in\n#define texture2D texture\n"
                      "out vec4 fragColor;\n#define FRAG_COLOR fragColor\n"
                    : "#version 330 core\n#define attribute in\n#define varying out\n";
}

ShaderProgram::ShaderProgram(const GlApi& gl, const std::string& name,
                             const std::string& vertexBody, const std::string& fragmentBody,
                             const std::vector<std::string>& attributes)
    : gl_(gl), name_(name) {
    // Nothing is asked of the driver until the link: in the browser every status asked for is a
    // wait for the GPU process, and a shader that does not compile fails the link too.
    GLuint vertex = compile(GL_VERTEX_SHADER, shaderPreamble(gl.flavour, false) + vertexBody);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, shaderPreamble(gl.flavour, true) + fragmentBody);
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vertex);
    gl_.AttachShader(program_, fragment);
    // Locations take effect only at the next link, so this precedes LinkProgram. The list index is
    // the location, and bindColoredVertexLayout expects position, picture coordinate and colour at
    // 0, 1 and 2.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        gl_.BindAttribLocation(program_, static_cast<GLuint>(i), attributes[i].c_str());
    }
    gl_.LinkProgram(program_);
    GLint linked = GL_FALSE;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // The first stage that failed supplies the message; the program's own log is used only
        // when both stages compiled.
        std::string why = compileFailure(GL_VERTEX_SHADER, vertex);
        if (why.empty()) {
            why = compileFailure(GL_FRAGMENT_SHADER, fragment);
        }
        if (why.empty()) {
            char log[1024] = {};
            gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
            why = "shader program '" + name_ + "' does not link: " + log;
        }
        // A throwing constructor never reaches the destructor, so the program must be deleted here
        // too.
        gl_.DeleteShader(vertex);
        gl_.DeleteShader(fragment);
        gl_.DeleteProgram(program_);
        throw ShaderError(why);
    }
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    gl_.DeleteShader(vertex);
    gl_.DeleteShader(fragment);
}

ShaderProgram::~ShaderProgram() {
    gl_.DeleteProgram(program_);
}

GLuint ShaderProgram::compile(GLenum kind, const std::string& source) {
    GLuint shader = gl_.CreateShader(kind);
    const char* text = source.c_str();
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    return shader;
}

std::string ShaderProgram::compileFailure(GLenum kind, GLuint shader) const {
    GLint compiled = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        return {};
    }
    char log[1024] = {};
    gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    return "the " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
           name_ + "' does not compile: " + log;
}

} // namespace engine::gles2
