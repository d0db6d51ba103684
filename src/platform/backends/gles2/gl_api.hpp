/*
 * Builds a table of GL function pointers from two macro lists, so that GL calls go through the
 * table instead of linked functions. Turning the prototypes off before the GLES2 header is read
 * leaves its types and constants but no callable gl functions, which makes a direct call a compile
 * error. Each list applies a macro passed as X to its rows, and both the struct's members and the
 * lookups in loadGlApi are expanded from the same rows. The table has to be loaded before a call
 * is made through it, because its pointers start as null.
 */
#pragma once

// The GL entry points the renderer uses, reached through a table of function pointers that the
// host fills (SDL_GL_GetProcAddress on desktop, the browser's on the web). Only GLES2-level calls
// are listed, so one renderer serves an ES 2.0 context, WebGL and a desktop 3.3 core context.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <string>

namespace engine::gles2 {

// Looks up one entry point by name; nullptr when the driver has none.
using GlProcLoader = void* (*)(const char* name);

// The flavour of the context decides the shader preamble and whether a vertex array object is
// needed (a core profile draws nothing without one).
enum class GlFlavour { Es2, DesktopCore };

// The first column is the function's name without its gl prefix and gives both the member name and
// the string to look up. The second gives the pointer type, and is written out because the
// preprocessor cannot change case. For example, ActiveTexture with ACTIVETEXTURE yields the lookup
// of glActiveTexture and the type PFNGLACTIVETEXTUREPROC. A row added here makes that function
// mandatory in both flavours, since loadGlApi fails without it. Keep the backslash on each row but
// the last, and put no line comment between rows: it would swallow the rows that follow.
#define AFTERHOURS_GL_REQUIRED(X)                                                                  \
    X(ActiveTexture, ACTIVETEXTURE)                                                                \
    X(AttachShader, ATTACHSHADER)                                                                  \
    X(BindAttribLocation, BINDATTRIBLOCATION)                                                      \
    X(BindBuffer, BINDBUFFER)                                                                      \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                            \
    X(BindTexture, BINDTEXTURE)                                                                    \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                        \
    X(BufferData, BUFFERDATA)                                                                      \
    X(BufferSubData, BUFFERSUBDATA)                                                                \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                                              \
    X(Clear, CLEAR)                                                                                \
    X(ClearColor, CLEARCOLOR)                                                                      \
    X(CompileShader, COMPILESHADER)                                                                \
    X(CreateProgram, CREATEPROGRAM)                                                                \
    X(CreateShader, CREATESHADER)                                                                  \
    X(DeleteBuffers, DELETEBUFFERS)                                                                \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                      \
    X(DeleteProgram, DELETEPROGRAM)                                                                \
    X(DeleteShader, DELETESHADER)                                                                  \
    X(DeleteTextures, DELETETEXTURES)                                                              \
    X(Disable, DISABLE)                                                                            \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)                                          \
    X(DrawArrays, DRAWARRAYS)                                                                      \
    X(DrawElements, DRAWELEMENTS)                                                                  \
    X(Enable, ENABLE)                                                                              \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                            \
    X(Finish, FINISH)                                                                              \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                                                  \
    X(GenBuffers, GENBUFFERS)                                                                      \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                            \
    X(GenTextures, GENTEXTURES)                                                                    \
    X(GetError, GETERROR)                                                                          \
    X(GetIntegerv, GETINTEGERV)                                                                    \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                        \
    X(GetProgramiv, GETPROGRAMIV)                                                                  \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                          \
    X(GetShaderiv, GETSHADERIV)                                                                    \
    X(GetString, GETSTRING)                                                                        \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                      \
    X(LinkProgram, LINKPROGRAM)                                                                    \
    X(PixelStorei, PIXELSTOREI)                                                                    \
    X(ReadPixels, READPIXELS)                                                                      \
    X(ShaderSource, SHADERSOURCE)                                                                  \
    X(TexImage2D, TEXIMAGE2D)                                                                      \
    X(TexParameteri, TEXPARAMETERI)                                                                \
    X(TexSubImage2D, TEXSUBIMAGE2D)                                                                \
    X(Uniform1i, UNIFORM1I)                                                                        \
    X(Uniform2f, UNIFORM2F)                                                                        \
    X(Uniform4f, UNIFORM4F)                                                                        \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                          \
    X(UseProgram, USEPROGRAM)                                                                      \
    X(VertexAttrib4f, VERTEXATTRIB4F)                                                              \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                    \
    X(Viewport, VIEWPORT)

// Vertex array objects: core in a desktop 3.3 context and ES 3, an extension in ES 2.
#define AFTERHOURS_GL_VERTEX_ARRAYS(X)                                                             \
    X(BindVertexArray, BINDVERTEXARRAYOES)                                                         \
    X(DeleteVertexArrays, DELETEVERTEXARRAYSOES)                                                   \
    X(GenVertexArrays, GENVERTEXARRAYSOES)

// A plain set of pointers that owns no GL object or context. FrameRenderer keeps a reference to it
// and not a copy, so the table must outlive the renderer. The flavour is stored beside the
// pointers because it describes the context they were loaded for; loadGlApi sets both together.
struct GlApi {
// Turns one row into one member: the row for ActiveTexture becomes a PFNGLACTIVETEXTUREPROC called
// ActiveTexture, initialised to null. The null start is what lets an entry that was not found be
// told from a loaded one.
#define AFTERHOURS_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    // Both lists expand into the same struct, so a function may appear in only one of them; a
    // second row with the same name would declare the member twice. The vertex array members have
    // the OES pointer types even when they hold the core functions, which works because the two
    // take the same parameters.
    AFTERHOURS_GL_REQUIRED(AFTERHOURS_GL_MEMBER)
    AFTERHOURS_GL_VERTEX_ARRAYS(AFTERHOURS_GL_MEMBER)
#undef AFTERHOURS_GL_MEMBER

    GlFlavour flavour = GlFlavour::Es2;

    // Looks for all three because each is looked up separately, so a driver could supply some and
    // not others. With GenVertexArrays and BindVertexArray found but DeleteVertexArrays null, the
    // answer is false and the group counts as absent. An Es2 table can load successfully with this
    // false, so code for that flavour has to check before using them; loadGlApi refuses a
    // DesktopCore table in that state.
    bool hasVertexArrays() const {
        return GenVertexArrays && BindVertexArray && DeleteVertexArrays;
    }
};

// Fills the table; returns the name of the first required entry point that is missing, or an
// empty string when all are there.
std::string loadGlApi(GlApi& api, GlProcLoader loader, GlFlavour flavour);

} // namespace engine::gles2
