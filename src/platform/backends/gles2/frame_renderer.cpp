#include "platform/backends/gles2/frame_renderer.hpp"

#include "platform/backends/gles2/sphere_mesh.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::gles2 {

namespace {

// 64×32 measured fastest for a panorama on the software rasteriser, with no visible facets.
constexpr int kSphereSegments = 64;
constexpr int kSphereRings = 32;

// The share of a frame that prefetched pictures may spend going up to the GPU (a band of a 4K
// panorama takes about a millisecond on a software GL), and of a frame that shows only black or
// whose world is covered (little to draw).
constexpr std::chrono::microseconds kUploadBudget{3000};
constexpr std::chrono::microseconds kDarkUploadBudget{9000};
// The blur's buffers go after this many frames without a blur.
constexpr int kBlurTargetFrames = 120;
// Below this the darkness tint leaves nothing to see (under half a step of an 8-bit channel).
constexpr float kInvisibleTint = 0.5f / 255.0f;

const char* kVertexBody = R"(
attribute vec3 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uTransform;
uniform vec2 uStrip; // a panorama strip's texture v: (v - x) * y; else (0, 1)
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = vec2(aUv.x, (aUv.y - uStrip.x) * uStrip.y);
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragmentBody = R"(
varying vec2 vUv;
varying vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uTint;
void main() {
    FRAG_COLOR = texture2D(uTexture, vUv) * vColor * uTint;
}
)";

// A panorama: the picture alone, scaled by the darkness. No per-vertex colour to interpolate
// for every pixel of the screen.
const char* kSphereVertexBody = R"(
attribute vec3 aPosition;
attribute vec2 aUv;
uniform mat4 uTransform;
uniform vec2 uStrip;
varying vec2 vUv;
void main() {
    vUv = vec2(aUv.x, (aUv.y - uStrip.x) * uStrip.y);
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* kSphereFragmentBody = R"(
varying vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
void main() {
    FRAG_COLOR = texture2D(uTexture, vUv) * uTint;
}
)";

// Nine taps of a Gaussian read through five linearly filtered samples.
const char* kBlurFragmentBody = R"(
varying vec2 vUv;
varying vec4 vColor;
uniform sampler2D uTexture;
uniform vec2 uStep;
void main() {
    vec4 sum = texture2D(uTexture, vUv) * 0.2270270270;
    sum += (texture2D(uTexture, vUv + uStep * 1.3846153846) +
            texture2D(uTexture, vUv - uStep * 1.3846153846)) * 0.3162162162;
    sum += (texture2D(uTexture, vUv + uStep * 3.2307692308) +
            texture2D(uTexture, vUv - uStep * 3.2307692308)) * 0.0702702703;
    FRAG_COLOR = vec4(sum.rgb, 1.0);
}
)";

const std::vector<std::string> kAttributes{"aPosition", "aUv", "aColor"};

PixelImage whitePixel() {
    return PixelImage{1, 1, 4, {255, 255, 255, 255}};
}

void quadCorners(ColoredVertex out[4], const Vec3 corners[4], const UvRect& uv, Color c) {
    const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    const float vs[4] = {uv.v1, uv.v1, uv.v0, uv.v0}; // the picture's top row is v0
    for (int i = 0; i < 4; ++i) {
        out[i] = {corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], c.r, c.g, c.b, c.a};
    }
}

void rectCorners(const ScreenRect& rect, Vec3 out[4]) {
    Vec2 a = rect.min, b = rect.max();
    out[0] = {a.x, a.y, 0};
    out[1] = {b.x, a.y, 0};
    out[2] = {b.x, b.y, 0};
    out[3] = {a.x, b.y, 0};
}

void screenQuad(ColoredVertex out[4], const ScreenRect& rect, const UvRect& uv, Color color) {
    Vec3 corners[4];
    rectCorners(rect, corners);
    quadCorners(out, corners, uv, color);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// The texels of a picture that a quad's uv rectangle covers. A sprite's edges are whole texels
// whose u and v carry a rounding error: that much is not counted as reaching the next texel.
SheetPart texelsRead(const Picture& picture, const UvRect& uv) {
    constexpr float kRounding = 1e-2f;
    const auto w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const int x0 = static_cast<int>(std::floor(std::min(uv.u0, uv.u1) * w + kRounding));
    const int y0 = static_cast<int>(std::floor(std::min(uv.v0, uv.v1) * h + kRounding));
    const int x1 = static_cast<int>(std::ceil(std::max(uv.u0, uv.u1) * w - kRounding));
    const int y1 = static_cast<int>(std::ceil(std::max(uv.v0, uv.v1) * h - kRounding));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

} // namespace

// An offscreen colour buffer the size of the screen, for the blur.
struct FrameRenderer::RenderTarget {
    const GlApi& gl;
    Texture texture;
    GLuint framebuffer = 0;

    RenderTarget(const GlApi& api, int width, int height) : gl(api), texture(api, width, height) {
        gl.GenFramebuffers(1, &framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(),
                                0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~RenderTarget() { gl.DeleteFramebuffers(1, &framebuffer); }
    bool fits(int width, int height) const {
        return texture.width() == width && texture.height() == height;
    }
};

FrameRenderer::FrameRenderer(const GlApi& gl, const std::string& fontPath)
    : gl_(gl), font_(fontPath), glyphs_(font_),
      flat_(gl, "flat", kVertexBody, kFlatFragmentBody, kAttributes),
      blur_(gl, "blur", kVertexBody, kBlurFragmentBody, kAttributes),
      sphere_(gl, "sphere", kSphereVertexBody, kSphereFragmentBody, kAttributes), batch_(gl, flat_),
      textures_(gl), white_(gl, whitePixel()),
      glyphTexture_(gl, glyphs_.atlasSize(), glyphs_.atlasSize()) {
    textures_.allowPreviews(true);
    if (gl_.hasVertexArrays()) {
        // A core context draws nothing without a vertex array object; one serves every draw.
        gl_.GenVertexArrays(1, &vertexArray_);
        gl_.BindVertexArray(vertexArray_);
    }
    IndexedMesh sphere = makeInsideOutSphere(kSphereSegments, kSphereRings);
    gl_.GenBuffers(1, &sphereVertices_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, sphereVertices_);
    gl_.BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(sphere.vertices.size() * sizeof(MeshVertex)),
                   sphere.vertices.data(), GL_STATIC_DRAW);
    gl_.GenBuffers(1, &sphereIndices_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereIndices_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(sphere.indices.size() * sizeof(std::uint16_t)),
                   sphere.indices.data(), GL_STATIC_DRAW);
    sphereIndexCount_ = static_cast<GLsizei>(sphere.indices.size());
    static_assert(kSphereRings % PictureTexture::kStrips == 0, "a strip takes whole rings");
    // Both programs share the vertex body; only a panorama strip's draw moves its v.
    for (const ShaderProgram* program : {&flat_, &blur_, &sphere_}) {
        program->use();
        gl_.Uniform2f(program->uniform("uStrip"), 0, 1);
    }
    uploadGlyphs();
}

FrameRenderer::~FrameRenderer() {
    gl_.DeleteBuffers(1, &sphereVertices_);
    gl_.DeleteBuffers(1, &sphereIndices_);
    if (vertexArray_) {
        gl_.DeleteVertexArrays(1, &vertexArray_);
    }
}

void FrameRenderer::addQuad(const PictureRef& picture, const Vec3 corners[4], const UvRect& uv,
                            Color color, const Mat4& transform) {
    if (color.a <= 0) {
        return; // blended at alpha 0 it changes no pixel, yet the rasteriser would shade each
    }
    auto emit = [&](GLuint texture, const Vec3 at[4], const UvRect& part) {
        ColoredVertex out[4];
        batch_.begin(texture, transform);
        quadCorners(out, at, part, color);
        batch_.add(out);
    };
    if (!picture) {
        emit(white_.id(), corners, uv);
        return;
    }
    const PictureTexture* texture = textures_.acquire(*picture, texelsRead(*picture, uv));
    if (!texture) {
        return;
    }
    const std::vector<PictureTexture::Strip>& strips = texture->strips();
    if (strips.size() == 1 && texture->parts().empty()) {
        emit(strips.front().texture->id(), corners, uv);
        return;
    }
    if (uv.v0 == uv.v1) {
        return;
    }
    // Each strip draws the part of the quad between the rows where v crosses its edges; a part
    // of a sheet, between the columns where u crosses its edges too.
    const float top = std::min(uv.v0, uv.v1), bottom = std::max(uv.v0, uv.v1);
    const bool whole = texture->parts().empty();
    for (const PictureTexture::Strip& strip : strips) {
        float a = std::max(top, strip.v0), b = std::min(bottom, strip.v1);
        if (a >= b || !strip.texture) {
            continue;
        }
        float ta = (a - uv.v0) / (uv.v1 - uv.v0), tb = (b - uv.v0) / (uv.v1 - uv.v0);
        // Corners bottom-left, bottom-right, top-right, top-left; the top edge has v0.
        Vec3 part[4] = {lerp(corners[3], corners[0], tb), lerp(corners[2], corners[1], tb),
                        lerp(corners[2], corners[1], ta), lerp(corners[3], corners[0], ta)};
        if (whole) {
            emit(strip.texture->id(), part,
                 UvRect{uv.u0, strip.textureV(a), uv.u1, strip.textureV(b)});
            continue;
        }
        float c = std::max(std::min(uv.u0, uv.u1), strip.u0);
        float d = std::min(std::max(uv.u0, uv.u1), strip.u1);
        if (c >= d) {
            continue;
        }
        float sc = (c - uv.u0) / (uv.u1 - uv.u0), sd = (d - uv.u0) / (uv.u1 - uv.u0);
        const Vec3 columns[4] = {lerp(part[0], part[1], sc), lerp(part[0], part[1], sd),
                                 lerp(part[3], part[2], sd), lerp(part[3], part[2], sc)};
        emit(strip.texture->id(), columns,
             UvRect{strip.textureU(c), strip.textureV(a), strip.textureU(d), strip.textureV(b)});
    }
}

void FrameRenderer::uploadGlyphs() {
    if (glyphs_.dirtyTop() >= glyphs_.dirtyBottom()) {
        return;
    }
    int size = glyphs_.atlasSize();
    int top = glyphs_.dirtyTop();
    std::vector<std::uint8_t> rows = glyphs_.rgbaRows(top, glyphs_.dirtyBottom());
    glyphTexture_.update(0, top, size, glyphs_.dirtyBottom() - top, rows.data());
    glyphs_.markClean();
}

void FrameRenderer::draw(const FrameDrawList& frame, int width, int height) {
    glyphs_.beginFrame();
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Mat4 screen = screenProjection(width, height);
    bool dark = false;

    if (frame.blurPixels >= 0.5f) {
        framesSinceBlur_ = 0;
        acquirePictures(frame);
        drawBlurred(frame, width, height);
        drawWidgets(frame.overlay, screen);
    } else {
        if (sceneTarget_ && ++framesSinceBlur_ > kBlurTargetFrames) {
            // Two screen-sized buffers are memory a phone misses; the next blur makes them anew.
            sceneTarget_.reset();
            blurTarget_.reset();
        }
        // Darkening by a black full-screen image scales everything under it, which each draw
        // can do itself: one full-screen blend pass fewer, the costliest part of a frame on a
        // software rasteriser.
        // Only black images on top of all else fold: whatever is drawn above one must not be
        // darkened by it.
        std::size_t unfolded = frame.overlay.size();
        darkTint_ = 1;
        while (unfolded > 0 &&
               hidesWholeScreenInBlack(frame.overlay[unfolded - 1], width, height)) {
            --unfolded;
            darkTint_ *= 1 - std::clamp(frame.overlay[unfolded].color.a, 0.0f, 1.0f);
        }
        // A black screen needs none of the pictures under it, and its time goes to uploads.
        dark = darkTint_ <= kInvisibleTint && unfolded == 0;
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.Viewport(0, 0, width, height);
        gl_.ClearColor(0, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        if (!dark) {
            acquirePictures(frame);
            std::vector<WidgetItem> overlay(frame.overlay.begin(),
                                            frame.overlay.begin() + unfolded);
            batch_.setTint(darkTint_, darkTint_, darkTint_);
            drawWorld(frame, static_cast<float>(width) / static_cast<float>(height));
            drawWidgets(frame.widgets, screen);
            drawWidgets(overlay, screen);
            batch_.flush();
        }
        darkTint_ = 1;
        batch_.setTint(1, 1, 1);
    }
    batch_.flush();
    lastFrameDark_ = dark;
    lastWorldHidden_ = frame.worldHidden;
    textures_.allowPreviews(false); // only the first frame, to be on the screen sooner
}

void FrameRenderer::uploadAhead() {
    textures_.uploadPending(lastFrameDark_ || lastWorldHidden_ ? kDarkUploadBudget : kUploadBudget);
    textures_.endFrame();
}

void FrameRenderer::acquirePictures(const FrameDrawList& frame) {
    // Everything this frame shows is on the GPU before the first draw; what is missing
    // decodes side by side (the first menu frame, the first frame of the game).
    std::vector<PictureRef> pictures = frame.pictures();
    textures_.startAll(pictures);
    // The texts' new glyphs are drawn into the atlas while those decodes run.
    for (const auto* widgets : {&frame.widgets, &frame.overlay}) {
        for (const WidgetItem& item : *widgets) {
            if (item.kind == WidgetItem::Kind::Text) {
                layoutText(font_, glyphs_, item.text, item.pixelSize, item.rect, item.alignment);
            }
        }
    }
    for (const PictureRef& picture : pictures) {
        textures_.acquire(*picture);
    }
}

bool FrameRenderer::hidesWholeScreenInBlack(const WidgetItem& item, int width, int height) {
    return item.kind == WidgetItem::Kind::Picture && !item.picture && item.color.r <= 0 &&
           item.color.g <= 0 && item.color.b <= 0 && item.rect.min.x <= 0 && item.rect.min.y <= 0 &&
           item.rect.max().x >= static_cast<float>(width) &&
           item.rect.max().y >= static_cast<float>(height);
}

void FrameRenderer::drawWorld(const FrameDrawList& frame, float aspect) {
    if (!frame.view) {
        return;
    }
    Mat4 viewProjection = gles2::viewProjection(*frame.view, aspect);
    for (const WorldItem& item : frame.world) {
        if (item.shape == WorldItem::Shape::Sphere) {
            batch_.flush();
            drawSphere(item, viewProjection);
            continue;
        }
        addQuad(item.picture, item.corners.data(), item.uv, item.color, viewProjection);
    }
    batch_.flush();
}

void FrameRenderer::drawSphere(const WorldItem& item, const Mat4& viewProjection) {
    if (item.color.a <= 0) {
        return;
    }
    const PictureTexture* picture = item.picture ? textures_.acquire(*item.picture) : nullptr;
    if (item.picture && !picture) {
        return;
    }
    // An opaque panorama replaces what is behind it: blending would only cost a read per pixel.
    bool opaque = (!picture || picture->opaque()) && item.color.a >= 1;
    if (opaque) {
        gl_.Disable(GL_BLEND);
    }
    sphere_.use();
    Mat4 transform = viewProjection * item.model;
    gl_.UniformMatrix4fv(sphere_.uniform("uTransform"), 1, GL_FALSE, transform.m.data());
    gl_.Uniform4f(sphere_.uniform("uTint"), item.color.r * darkTint_, item.color.g * darkTint_,
                  item.color.b * darkTint_, item.color.a);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindBuffer(GL_ARRAY_BUFFER, sphereVertices_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphereIndices_);
    auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    gl_.DisableVertexAttribArray(2);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    if (!picture) {
        gl_.BindTexture(GL_TEXTURE_2D, white_.id());
        gl_.DrawElements(GL_TRIANGLES, sphereIndexCount_, GL_UNSIGNED_SHORT, nullptr);
    } else {
        // The rings are rows of the picture: each strip draws the rings that fall in it.
        const auto& strips = picture->strips();
        GLsizei perStrip = sphereIndexCount_ / static_cast<GLsizei>(strips.size());
        for (std::size_t k = 0; k < strips.size(); ++k) {
            if (!strips[k].texture) {
                continue;
            }
            gl_.BindTexture(GL_TEXTURE_2D, strips[k].texture->id());
            gl_.Uniform2f(sphere_.uniform("uStrip"), strips[k].vOrigin, strips[k].vScale);
            auto offset = static_cast<std::size_t>(perStrip) * k * sizeof(std::uint16_t);
            gl_.DrawElements(GL_TRIANGLES, perStrip, GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(offset));
        }
        gl_.Uniform2f(sphere_.uniform("uStrip"), 0, 1);
    }
    if (opaque) {
        gl_.Enable(GL_BLEND);
    }
}

void FrameRenderer::drawWidgets(const std::vector<WidgetItem>& widgets, const Mat4& screen) {
    for (const WidgetItem& item : widgets) {
        if (item.kind == WidgetItem::Kind::Text) {
            drawText(item, screen);
            continue;
        }
        Vec3 corners[4];
        rectCorners(item.rect, corners);
        addQuad(item.picture, corners, item.uv, item.color, screen);
    }
}

void FrameRenderer::drawText(const WidgetItem& item, const Mat4& screen) {
    if (item.color.a <= 0) {
        return; // its glyphs were laid out (and drawn into the atlas) with the frame's pictures
    }
    std::vector<GlyphQuad> quads =
        layoutText(font_, glyphs_, item.text, item.pixelSize, item.rect, item.alignment);
    if (glyphs_.dirtyTop() < glyphs_.dirtyBottom()) {
        // Glyphs already batched come from rows that do not change, but the batch reads the
        // texture when it draws: draw it first, then change the atlas.
        batch_.flush();
        uploadGlyphs();
    }
    batch_.begin(glyphTexture_.id(), screen);
    for (const GlyphQuad& quad : quads) {
        ColoredVertex corners[4];
        screenQuad(corners, quad.rect, quad.uv, item.color);
        batch_.add(corners);
    }
}

void FrameRenderer::drawBlurred(const FrameDrawList& frame, int width, int height) {
    if (!sceneTarget_ || !sceneTarget_->fits(width, height)) {
        sceneTarget_ = std::make_unique<RenderTarget>(gl_, width, height);
        blurTarget_ = std::make_unique<RenderTarget>(gl_, width, height);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneTarget_->framebuffer);
    gl_.Viewport(0, 0, width, height);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    drawWorld(frame, static_cast<float>(width) / static_cast<float>(height));
    drawWidgets(frame.widgets, screenProjection(width, height));
    batch_.flush();

    // The kernel reaches about four steps out each way.
    float step = frame.blurPixels / 4.0f;
    gl_.Disable(GL_BLEND);
    blurPass(*sceneTarget_, blurTarget_->framebuffer, step / static_cast<float>(width), 0, width,
             height);
    blurPass(*blurTarget_, 0, 0, step / static_cast<float>(height), width, height);
    gl_.Enable(GL_BLEND);
}

void FrameRenderer::blurPass(const RenderTarget& from, GLuint toFramebuffer, float stepX,
                             float stepY, int width, int height) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, toFramebuffer);
    gl_.Viewport(0, 0, width, height);
    blur_.use();
    Mat4 screen = screenProjection(width, height);
    gl_.UniformMatrix4fv(blur_.uniform("uTransform"), 1, GL_FALSE, screen.m.data());
    gl_.Uniform2f(blur_.uniform("uStep"), stepX, stepY);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, from.texture.id());
    // A rendered texture's first row is the bottom of the picture.
    ColoredVertex corners[4];
    screenQuad(corners, {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}},
               {0, 1, 1, 0}, Color{});
    ColoredVertex triangles[6] = {corners[0], corners[1], corners[2],
                                  corners[0], corners[2], corners[3]};
    GLuint buffer = 0;
    gl_.GenBuffers(1, &buffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof triangles, triangles, GL_STREAM_DRAW);
    bindColoredVertexLayout(gl_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 6);
    gl_.DeleteBuffers(1, &buffer);
}

PixelImage FrameRenderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    PixelImage image{width, height, 3, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    // GL's first row is the bottom one; a picture file's is the top.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from =
            rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* to = image.pixels.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return image;
}

} // namespace engine::gles2
