#pragma once

#include "platform/backends/gles2/draw_list.hpp"
#include "platform/backends/gles2/font.hpp"
#include "platform/backends/gles2/glyph_cache.hpp"
#include "platform/backends/gles2/quad_batch.hpp"
#include "platform/backends/gles2/shader_program.hpp"
#include "platform/backends/gles2/texture.hpp"
#include "platform/backends/gles2/texture_cache.hpp"

#include <memory>

namespace engine::gles2 {

// Draws a frame's draw list with GLES2-level calls, back to front: the panorama spheres, the
// world quads, the widgets, the blur over all of that when it is on, and the darkness overlay.
class FrameRenderer {
public:
    // Throws ShaderError when the shaders do not build and FontError when the font is unusable.
    FrameRenderer(const GlApi& gl, const std::string& fontPath);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws into the default framebuffer, whose size is given.
    void draw(const FrameDrawList& frame, int width, int height);
    // Uploads a share of the prefetched pictures and ends the frame for the texture budget.
    // Called once the frame is finished and shown: a software GL would otherwise make the
    // upload wait for the frame's drawing.
    void uploadAhead();
    // What the default framebuffer holds now, RGB rows top first.
    PixelImage readPixels(int width, int height) const;

    TextureCache& textures() { return textures_; }
    // The frame drawn last showed nothing but black (the darkness overlay at full).
    bool lastFrameDark() const { return lastFrameDark_; }
    // The frame drawn last had the world covered: the room on screen was not drawn.
    bool lastFrameWorldHidden() const { return lastWorldHidden_; }

private:
    struct RenderTarget;

    void acquirePictures(const FrameDrawList& frame);
    void drawWorld(const FrameDrawList& frame, float aspect);
    void drawSphere(const WorldItem& item, const Mat4& viewProjection);
    void drawWidgets(const std::vector<WidgetItem>& widgets, const Mat4& screen);
    void drawText(const WidgetItem& item, const Mat4& screen);
    void drawBlurred(const FrameDrawList& frame, int width, int height);
    void blurPass(const RenderTarget& from, GLuint toFramebuffer, float stepX, float stepY,
                  int width, int height);
    // Batches a quad of a picture (none: the colour alone), strip by strip for one in strips.
    void addQuad(const PictureRef& picture, const Vec3 corners[4], const UvRect& uv, Color color,
                 const Mat4& transform);
    static bool hidesWholeScreenInBlack(const WidgetItem& item, int width, int height);
    void uploadGlyphs();

    const GlApi& gl_;
    Font font_;
    GlyphCache glyphs_;
    ShaderProgram flat_;
    ShaderProgram blur_;
    ShaderProgram sphere_;
    QuadBatch batch_;
    TextureCache textures_;
    Texture white_;
    Texture glyphTexture_;
    GLuint vertexArray_ = 0;
    GLuint sphereVertices_ = 0;
    GLuint sphereIndices_ = 0;
    GLsizei sphereIndexCount_ = 0;
    std::unique_ptr<RenderTarget> sceneTarget_;
    std::unique_ptr<RenderTarget> blurTarget_;
    float darkTint_ = 1;         // 1 - darkness of the overlay folded into this frame's draws
    bool lastFrameDark_ = false; // the frame drawn last showed nothing but black
    bool lastWorldHidden_ = false;
    int framesSinceBlur_ = 0;
};

} // namespace engine::gles2
