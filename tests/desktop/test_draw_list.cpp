// What a frame draws, read off the scene: order, visibility, fills and the overlay's place.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/draw_list.hpp"
#include "platform/render/blur_effect.hpp"
#include "platform/ui/image.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using engine::gles2::collectFrame;
using engine::gles2::FrameDrawList;
using engine::gles2::WidgetItem;
using engine::gles2::WorldItem;

class DrawListTest : public testing_support::EngineTest {
protected:
    FrameDrawList frame() { return collectFrame(runtime.world(), 1280, 720); }
};

nlohmann::json widget(const std::string& name, nlohmann::json components,
                      const std::string& tag = "") {
    nlohmann::json object{{"name", name}, {"layer", 5}, {"components", std::move(components)}};
    if (!tag.empty()) {
        object["tag"] = tag;
    }
    return object;
}

nlohmann::json fullScreen() {
    return {{"type", "RectLayout"},
            {"anchorMin", {0, 0}},
            {"anchorMax", {1, 1}},
            {"sizeDelta", {0, 0}}};
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderAndTheOverlayComesLast) {
    // The overlay's canvas is first in the tree and sorted lowest: it still draws over all. Its
    // tag is no matter: a widget tagged as the game's overlay without the property stays put.
    build({{"name", "OverlayCanvas"},
           {"layer", 5},
           {"components", {{{"type", "Canvas"}, {"sortOrder", -5}}}},
           {"children",
            {widget("Dark",
                    {fullScreen(),
                     {{"type", "Image"}, {"color", {0, 0, 0, 0.25}}, {"drawAboveAll", true}}}),
             widget("Tagged", {fullScreen(), {{"type", "Image"}, {"color", {0, 0, 1, 0.5}}}},
                    "DarckScreenImage")}}});
    build({{"name", "Top"},
           {"layer", 5},
           {"components", {{{"type", "Canvas"}, {"sortOrder", 3}}}},
           {"children",
            {widget("TopImage", {fullScreen(), {{"type", "Image"}, {"color", {1, 0, 0, 0.5}}}})}}});
    build({{"name", "Bottom"},
           {"layer", 5},
           {"components", {{{"type", "Canvas"}, {"sortOrder", 1}}}},
           {"children",
            {widget("First", {fullScreen(), {{"type", "Image"}, {"color", {0, 1, 0, 0.5}}}}),
             widget("Hidden", {fullScreen(), {{"type", "Image"}, {"enabled", false}}}),
             widget("Label",
                    {fullScreen(), {{"type", "Text"}, {"text", "Hello"}, {"fontSize", 20}}})}}});
    FrameDrawList f = frame();
    ASSERT_EQ(f.widgets.size(), 4u);
    EXPECT_EQ(f.widgets[0].color.b, 1);                   // the lowest canvas's ordinary widget
    EXPECT_EQ(f.widgets[1].color.g, 1);                   // Bottom canvas, first child
    EXPECT_EQ(f.widgets[2].kind, WidgetItem::Kind::Text); // then its later sibling
    EXPECT_FLOAT_EQ(f.widgets[2].pixelSize, 20);          // 720 lines on a 720 canvas
    EXPECT_EQ(f.widgets[3].color.r, 1);                   // then the higher canvas
    ASSERT_EQ(f.overlay.size(), 1u);
    EXPECT_FLOAT_EQ(f.overlay[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(f.overlay[0].rect.size.x, 1280);

    runtime.world().findByName("Bottom")->setActive(false);
    EXPECT_EQ(frame().widgets.size(), 2u);
}

TEST_F(DrawListTest, AFilledImageShowsOnlyItsFilledPart) {
    build({{"name", "Canvas"},
           {"layer", 5},
           {"components", {{{"type", "Canvas"}}}},
           {"children",
            {widget("Bar", {{{"type", "RectLayout"}, {"sizeDelta", {200, 20}}},
                            {{"type", "Image"}, {"type", "Image"}}})}}});
    auto* image = runtime.world().findByName("Bar")->getComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    struct Case {
        engine::FillMethod method;
        float amount;
        float width, height;
        engine::gles2::UvRect uv;
    };
    const Case cases[] = {
        {engine::FillMethod::Horizontal, 0.25f, 50, 20, {0, 0, 0.25f, 1}},
        {engine::FillMethod::Vertical, 0.5f, 200, 10, {0, 0.5f, 1, 1}},
        {engine::FillMethod::Horizontal, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->setFillAmount(c.amount);
        FrameDrawList f = frame();
        if (c.amount == 0) {
            EXPECT_TRUE(f.widgets.empty());
            continue;
        }
        ASSERT_EQ(f.widgets.size(), 1u);
        EXPECT_FLOAT_EQ(f.widgets[0].rect.size.x, c.width);
        EXPECT_FLOAT_EQ(f.widgets[0].rect.size.y, c.height);
        EXPECT_EQ(f.widgets[0].uv, c.uv);
        // The filled part starts at the left and bottom edges.
        EXPECT_FLOAT_EQ(f.widgets[0].rect.min.x, 540);
        EXPECT_FLOAT_EQ(f.widgets[0].rect.min.y, 350);
    }
}

TEST_F(DrawListTest, TheWorldDrawsPanoramasFirstFromTheGameCamera) {
    build({{"name", "HudCamera"}, {"layer", 5}, {"components", {{{"type", "Camera"}}}}});
    build({{"name", "Player"},
           {"rotation", {0, 90, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 70}}}}});
    build({{"name", "Glow"},
           {"placement", {{"heading", 0}, {"pitch", 0}, {"distance", 4}}},
           {"components",
            {{{"type", "SpriteRenderer"}, {"sprite", "render_glow"}, {"drawOrder", -10}}}}});
    build({{"name", "Sphere"},
           {"scale", {10, 10, 10}},
           {"components",
            {{{"type", "MeshRenderer"},
              {"shape", "sphere"},
              {"drawOrder", 5},
              {"material", {{"mainPicture", "render_room_a"}}}}}}});
    FrameDrawList f = frame();
    ASSERT_TRUE(f.view);
    EXPECT_FLOAT_EQ(f.view->verticalFieldOfView, 70);
    ASSERT_EQ(f.world.size(), 2u);
    EXPECT_EQ(f.world[0].shape, WorldItem::Shape::Sphere);
    EXPECT_EQ(f.world[1].shape, WorldItem::Shape::Quad);
    // The sprite's quad faces the viewer: its left corners are to the viewer's left (-x).
    EXPECT_LT(f.world[1].corners[0].x, f.world[1].corners[1].x);
    EXPECT_NEAR(f.world[1].corners[0].z, 4, 1e-4);
    EXPECT_EQ(f.pictures().size(), 2u);

    EXPECT_FLOAT_EQ(f.blurPixels, 0);
    auto& blur = runtime.world().findByName("Player")->addComponent<engine::BlurEffect>();
    blur.blurSize = 2;
    EXPECT_FLOAT_EQ(collectFrame(runtime.world(), 1280, 1440).blurPixels, 4);
}

TEST_F(DrawListTest, WithoutACameraOnlyTheInterfaceDraws) {
    build({{"name", "Sphere"}, {"components", {{{"type", "MeshRenderer"}, {"shape", "sphere"}}}}});
    FrameDrawList f = frame();
    EXPECT_FALSE(f.view);
    EXPECT_TRUE(f.world.empty());
}

// A panel slid out beside the screen (a close-up put away) draws nothing, so its sheet need not
// be on the GPU; one partly on the screen still draws.
TEST_F(DrawListTest, APanelPutAwayBesideTheScreenDrawsNothing) {
    auto panel = [](const std::string& name, float x, const char* sprite = "ui_icon") {
        nlohmann::json object = widget(name, {{{"type", "RectLayout"}, {"sizeDelta", {800, 600}}},
                                              {{"type", "Image"}, {"sprite", sprite}}});
        object["position"] = {x, 0, 0};
        return object;
    };
    build(
        {{"name", "Hud"},
         {"layer", 5},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {panel("PutAway", -2500, "render_glow"), panel("SlidingIn", -900), panel("Shown", 0)}}});
    FrameDrawList f = frame();
    EXPECT_EQ(f.widgets.size(), 2u);
    EXPECT_EQ(f.pictures().size(), 1u);
}

// Under an opaque full-screen rectangle (a walk's black) neither the world nor the widgets it
// covers are drawn, so none of their pictures is needed; a cover that lets a trace through, or
// leaves an edge uncovered, hides nothing.
TEST_F(DrawListTest, AnOpaqueFullScreenCoverLeavesOutWhatItHides) {
    struct Case {
        const char* what;
        float alpha;
        float inset; // pixels of the screen's edge left uncovered
        bool aboveAll;
        bool hidden;
        std::size_t widgets, overlay; // drawn after the cut
    };
    const Case cases[] = {
        {"opaque over all", 1, 0, true, true, 0, 1},
        {"opaque within half a step", 1 - 0.4f / 255, 0, true, true, 0, 1},
        {"a trace shows through", 0.99f, 0, true, false, 2, 1},
        {"an edge uncovered", 1, 2, true, false, 2, 1},
        {"among the widgets", 1, 0, false, true, 2, 0},
    };
    build({{"name", "Player"}, {"components", {{{"type", "Camera"}}}}});
    build({{"name", "Sphere"},
           {"components",
            {{{"type", "MeshRenderer"},
              {"shape", "sphere"},
              {"material", {{"mainPicture", "render_room_a"}}}}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneObject& hud = build(
            {{"name", "Hud"},
             {"layer", 5},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {widget("Under", {fullScreen(), {{"type", "Image"}, {"sprite", "ui_icon"}}}),
               widget("Cover", {{{"type", "RectLayout"},
                                 {"anchorMin", {0, 0}},
                                 {"anchorMax", {1, 1}},
                                 {"sizeDelta", {-2 * c.inset, -2 * c.inset}}},
                                {{"type", "Image"},
                                 {"color", {0, 0, 0, c.alpha}},
                                 {"drawAboveAll", c.aboveAll}}}),
               widget("Above", {fullScreen(),
                                {{"type", "Text"}, {"text", "Subtitle"}, {"fontSize", 20}}})}}});
        FrameDrawList f = frame();
        EXPECT_EQ(f.worldHidden, c.hidden);
        EXPECT_EQ(f.world.empty(), c.hidden);
        EXPECT_EQ(f.widgets.size(), c.widgets);
        EXPECT_EQ(f.overlay.size(), c.overlay);
        // The sphere's picture and the icon under the cover are wanted only when seen.
        EXPECT_EQ(f.pictures().size(), c.hidden ? 0u : 2u);
        runtime.world().destroy(hud);
        runFrames(1);
    }
}

} // namespace

#endif
