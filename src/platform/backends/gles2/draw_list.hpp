#pragma once

#include "platform/backends/gles2/view_math.hpp"
#include "platform/content/resources.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::gles2 {

// A part of a picture in picture coordinates (v = 0 at the top row).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    friend bool operator==(UvRect, UvRect) = default;
};

// The part of its sheet that a sprite covers; the whole picture without a sprite rectangle.
UvRect uvOf(const Sprite& sprite);

struct WorldItem {
    enum class Shape { Sphere, Quad };
    Shape shape = Shape::Quad;
    Mat4 model;                  // a sphere's local → world
    std::array<Vec3, 4> corners; // a quad's world corners: bottom-left, bottom-right, top-right,
                                 // top-left, as its viewer sees it
    PictureRef picture;          // none draws the colour alone
    UvRect uv;
    Color color;
};

struct WidgetItem {
    enum class Kind { Picture, Text };
    Kind kind = Kind::Picture;
    ScreenRect rect;    // pixels, origin bottom-left
    PictureRef picture; // none draws a plain rectangle of the colour
    UvRect uv;
    Color color;
    std::string text;
    float pixelSize = 0; // a text's font size in pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
};

// Everything one frame draws, back to front, read from the scene as plain values.
struct FrameDrawList {
    std::optional<ViewPose> view; // none: no camera, the world is not drawn
    std::vector<WorldItem> world; // panorama spheres first, then the rest in drawing order
    std::vector<WidgetItem> widgets;
    float blurPixels = 0;            // the blur's kernel radius in screen pixels, 0 when off
    std::vector<WidgetItem> overlay; // widgets drawn above all, in tree order
    // An opaque rectangle over the whole screen hides the world and every widget under it:
    // those are left out of the lists (a walk's black: nothing under it needs its pictures).
    bool worldHidden = false;

    // Every picture the frame shows, once each.
    std::vector<PictureRef> pictures() const;
};

// Reads the frame off the world for a screen of that size: the first enabled camera outside the
// interface layer (lowest depth first), the visible renderers, the canvases by sort order with
// their widgets in tree order, the applied blur and the darkness overlay; what an opaque
// full-screen rectangle covers is left out.
FrameDrawList collectFrame(const World& world, int screenWidth, int screenHeight);

} // namespace engine::gles2
