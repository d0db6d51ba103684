// Shader programs say which shader failed and why: the driver is asked about each shader only
// once the link has failed.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "desktop/hidden_window.hpp"
#include "platform/backends/gles2/shader_program.hpp"

#include <gtest/gtest.h>

namespace {

using engine::gles2::ShaderError;
using engine::gles2::ShaderProgram;

const char* const kVertex =
    "attribute vec2 position;\nvarying vec2 place;\n"
    "void main() { place = position; gl_Position = vec4(position, 0, 1); }\n";
const char* const kFragment = "varying vec2 place;\n"
                              "void main() { FRAG_COLOR = vec4(place, 0, 1); }\n";

TEST(ShaderProgram, AFailureNamesTheShaderAtFaultOrTheLink) {
    std::string whyNot;
    auto window = openHiddenTestWindow(16, whyNot);
    if (!window) {
        GTEST_SKIP() << "no GL context can be created on this machine: " << whyNot;
    }
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* said; // empty: it links
    };
    const Case cases[] = {
        {kVertex, kFragment, ""},
        {"void main() { gl_Position = nothing; }\n", kFragment,
         "the vertex shader of 'probe' does not compile"},
        {kVertex, "void main() { FRAG_COLOR = nothing; }\n",
         "the fragment shader of 'probe' does not compile"},
        // Each compiles alone; the fragment reads a varying the vertex shader never writes.
        {"attribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0, 1); }\n",
         "varying vec2 elsewhere;\nvoid main() { FRAG_COLOR = vec4(elsewhere, 0, 1); }\n",
         "shader program 'probe' does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        try {
            ShaderProgram program(window->gl(), "probe", c.vertex, c.fragment, {"position"});
            EXPECT_STREQ(c.said, "");
        } catch (const ShaderError& error) {
            ASSERT_STRNE(c.said, "");
            EXPECT_EQ(std::string(error.what()).rfind(c.said, 0), 0u) << error.what();
        }
    }
}

} // namespace

#endif
