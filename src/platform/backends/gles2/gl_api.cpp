/*
 * Fills the function pointer table by expanding the macro lists from the header into one lookup
 * per entry, stopping at the first required name the loader cannot find.
 */
#include "platform/backends/gles2/gl_api.hpp"

namespace engine::gles2 {

std::string loadGlApi(GlApi& api, GlProcLoader loader, GlFlavour flavour) {
    // Clears pointers left by an earlier load. A load that stops early therefore leaves a partly
    // filled table, with null in the entries after the failure.
    api = GlApi{};
    api.flavour = flavour;
#define AFTERHOURS_GL_LOAD(name, upper)                                                            \
    api.name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name));                           \
    if (!api.name) {                                                                               \
        return "gl" #name;                                                                         \
    }
    AFTERHOURS_GL_REQUIRED(AFTERHOURS_GL_LOAD)
#undef AFTERHOURS_GL_LOAD

    // A core context names them without a suffix; ES 2 drivers offer the OES extension.
#define AFTERHOURS_GL_LOAD_OPTIONAL(name, upper)                                                   \
    api.name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name));                           \
    if (!api.name) {                                                                               \
        api.name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name "OES"));                 \
    }
    AFTERHOURS_GL_VERTEX_ARRAYS(AFTERHOURS_GL_LOAD_OPTIONAL)
#undef AFTERHOURS_GL_LOAD_OPTIONAL
    if (flavour == GlFlavour::DesktopCore && !api.hasVertexArrays()) {
        // This name stands for the whole group, whichever of the three functions was not found.
        return "glGenVertexArrays";
    }
    return {};
}

} // namespace engine::gles2
