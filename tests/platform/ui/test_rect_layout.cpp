/*
 * Checks how anchors, pivot, size, position and scale turn into pixel rectangles, measured from
 * the lower left corner of the screen. Layouts are written as JSON, built under a canvas and asked
 * for their rectangle at a given screen size. The canvas is 720 units high whatever the screen, so
 * pixels per unit follow from the height alone and a wider screen only adds width.
 */
#include "platform/ui/rect_layout.hpp"
#include "ui_fixture.hpp"

#include <vector>

namespace {

using engine::ScreenRect;
using ui_testing::canvas;

class RectLayoutTest : public ui_testing::UiTest {};

// The ASSERT keeps the lines below from reading an empty optional. It leaves this helper only, so
// the calling test goes on with its next case.
void expectRect(const std::optional<ScreenRect>& actual, ScreenRect expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual->min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual->size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual->size.y, expected.size.y, 1e-3f);
}

// Builds an object whose only component is the layout. Keys in extra are merged at object level,
// beside the name, which is where position, scale and children belong.
nlohmann::json layout(const std::string& name, nlohmann::json rect,
                      nlohmann::json extra = nlohmann::json::object()) {
    rect["type"] = "RectLayout";
    nlohmann::json object = {{"name", name}, {"components", {rect}}};
    object.update(extra);
    return object;
}

TEST_F(RectLayoutTest, AnchorsPivotAndSizeGivePixelRectanglesThatScaleWithTheScreenHeight) {
    const nlohmann::json centred = {{"sizeDelta", {200, 100}}};
    // Anchor and pivot are both the upper right corner. With an offset of -10 the right edge is at
    // 1270 and the left edge at 1270 - 100 = 1170.
    const nlohmann::json topRight = {
        {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {100, 50}}};
    // With anchors at opposite corners the size is added to the parent's: 1280 - 20 = 1260 wide
    // and 720 - 20 = 700 high, which leaves 10 on each side.
    const nlohmann::json stretched = {
        {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-20, -20}}};
    const nlohmann::json bottomLeft = {
        {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"sizeDelta", {50, 50}}};
    const nlohmann::json offsetTen = {{"position", {-10, -10, 0}}};
    const nlohmann::json offsetFive = {{"position", {5, 5, 0}}};
    const nlohmann::json half = {{"scale", {0.5, 0.5, 1}}};

    build(canvas("Canvas", {layout("Centred", centred,
                                   {{"children", {layout("Corner", bottomLeft, offsetFive)}}}),
                            layout("TopRight", topRight, offsetTen),
                            layout("Stretched", stretched),
                            layout("Half", centred, half),
                            {{"name", "Plain"}, {"position", {30, 0, 0}}}}));

    struct RectCase {
        const char* path;
        ScreenRect at720;  // 1280 x 720: one unit per pixel
        ScreenRect at1080; // 2560 x 1080: 1.5 pixels per unit, a wider screen
    };
    // At 2560 x 1080 a unit is 1080 / 720 = 1.5 pixels. Centred is then 300 wide and starts at
    // 1280 - 150 = 1130. Corner starts 5 units inside it, at 1130 + 7.5 = 1137.5. Half is scaled
    // about its pivot, so its centre stays at 640 and its left edge moves to 640 - 50 = 590.
    const std::vector<RectCase> cases = {
        {"Centred", {{540, 310}, {200, 100}}, {{1130, 465}, {300, 150}}},
        {"Centred/Corner", {{545, 315}, {50, 50}}, {{1137.5f, 472.5f}, {75, 75}}},
        {"TopRight", {{1170, 660}, {100, 50}}, {{2395, 990}, {150, 75}}},
        {"Stretched", {{10, 10}, {1260, 700}}, {{15, 15}, {2530, 1050}}},
        {"Half", {{590, 335}, {100, 50}}, {{1205, 502.5f}, {150, 75}}},
        // No layout of its own: its parent's rectangle, moved.
        {"Plain", {{30, 0}, {1280, 720}}, {{45, 0}, {2560, 1080}}},
    };
    engine::SceneObject* root = runtime.world().findByName("Canvas");
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.path);
        engine::SceneObject* object = root->findChild(c.path);
        ASSERT_NE(object, nullptr);
        auto placement720 = engine::screenPlacementOf(*object, 1280, 720);
        auto placement1080 = engine::screenPlacementOf(*object, 2560, 1080);
        // A missing placement is passed on as an empty optional, so expectRect reports it instead
        // of this line dereferencing it.
        expectRect(placement720 ? std::optional(placement720->rect) : std::nullopt, c.at720);
        expectRect(placement1080 ? std::optional(placement1080->rect) : std::nullopt, c.at1080);
    }
}

// Pixels per unit come from the canvas, so without one there is no answer, not a zero rectangle.
TEST_F(RectLayoutTest, AnObjectOutsideAnyCanvasHasNoScreenRectangle) {
    auto& loose = build(layout("Loose", {{"sizeDelta", {10, 10}}}));
    EXPECT_FALSE(loose.getComponent<engine::RectLayout>()->screenRect(1280, 720));
}

TEST_F(RectLayoutTest, TheAnchoredPositionIsTheLocalPosition) {
    auto& canvasObject = build(canvas("Canvas", {layout("Box", {{"sizeDelta", {100, 100}}})}));
    auto* box = canvasObject.findChild("Box")->getComponent<engine::RectLayout>();
    box->setAnchoredPosition({40, -20});
    EXPECT_EQ(box->object().transform().localPosition(), (engine::Vec3{40, -20, 0}));
    // The centre moves to (680, 340), and half the size of 100 is taken off each way.
    expectRect(box->screenRect(1280, 720), {{630, 290}, {100, 100}});
}

} // namespace
