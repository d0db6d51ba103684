/*
 * Checks which widgets lie under a screen point and in what order they are reported. Canvases are
 * built from JSON, a point is cast into the whole world or through one canvas's own raycaster, and
 * the names of the hits are compared in order. Order matters because the first hit is the one on
 * top.
 */
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/widget_raycast.hpp"
#include "platform/ui/widget_raycaster.hpp"
#include "ui_fixture.hpp"

#include <string>
#include <vector>

namespace {

using ui_testing::canvas;
using ui_testing::widget;

class WidgetRaycastTest : public ui_testing::UiTest {
public:
    // Keeps the order of the hits, so a comparison checks stacking as well as membership.
    std::vector<std::string> namesAt(engine::Vec2 point) {
        std::vector<std::string> names;
        for (const engine::WidgetHit& hit : engine::raycastWidgets(runtime.world(), point)) {
            names.push_back(hit.object->name());
        }
        return names;
    }
};

const nlohmann::json image = {{"type", "Image"}};

nlohmann::json inactive(nlohmann::json object) {
    object["active"] = false;
    return object;
}

// Screen 1280 x 720 at the reference resolution: canvas units are pixels, (0, 0) the centre.
TEST_F(WidgetRaycastTest, EveryWidgetUnderThePointIsHitTopMostFirst) {
    // Built before Hud and still on top: the 1 passed here ranks its canvas higher, whatever the
    // order of building.
    nlohmann::json popup = canvas("PopupCanvas", {widget("Popup", {0, 0}, {100, 100}, {image})}, 1);
    build(popup);
    // Hidden, Off and Decor all cover the centre and must stay out of the results, each for its
    // own reason: an inactive object, a disabled image and an image that refuses raycasts. Shell
    // has nothing to draw, so only its child Picture is hit.
    build(canvas(
        "Hud",
        {widget("Background", {0, 0}, {1280, 720}, {image}),
         widget("Panel", {0, 0}, {400, 400}, {image},
                {widget("Label", {0, 0}, {200, 50}, {{{"type", "Text"}, {"text", "Hello"}}})}),
         widget("Overlay", {150, 0}, {200, 200}, {image}),
         inactive(widget("Hidden", {0, 0}, {300, 300}, {image})),
         widget("Off", {0, 0}, {300, 300}, {{{"type", "Image"}, {"enabled", false}}}),
         widget("Decor", {0, 0}, {300, 300}, {{{"type", "Image"}, {"raycastTarget", false}}}),
         widget("Shell", {0, 0}, {300, 300}, {},
                {widget("Picture", {0, 0}, {300, 300}, {{{"type", "TextureWidget"}}})})}));
    // Has an image but no canvas above it, so it must appear in none of the results.
    build({{"name", "NoCanvas"}, {"components", {{{"type", "Image"}}}}});

    struct HitCase {
        const char* what;
        engine::Vec2 point;
        std::vector<std::string> names;
    };
    // Overlay spans x 690..890 and Panel 440..840. So 820 lies in both, 880 in Overlay alone, and
    // the centre at 640 misses Overlay.
    const std::vector<HitCase> cases = {
        {"centre: the higher canvas first, then later siblings over earlier ones and children over "
         "parents",
         {640, 360},
         {"Popup", "Picture", "Label", "Panel", "Background"}},
        {"inside the panel and the overlay", {820, 360}, {"Overlay", "Panel", "Background"}},
        {"outside the panel, inside the overlay", {880, 360}, {"Overlay", "Background"}},
        {"only the background", {20, 20}, {"Background"}},
        {"off the screen", {-5, -5}, {}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesAt(c.point), c.names);
    }
}

TEST_F(WidgetRaycastTest, HitsFollowActivationEnablingAndTheirObjectsLayer) {
    auto& hud = build(canvas("Hud", {widget("Button", {0, 0}, {100, 100}, {image}),
                                     widget("Mark", {0, 0}, {100, 100}, {image})}));
    engine::SceneObject& mark = *hud.findChild("Mark");
    // Mark still belongs to the canvas and is still hit; the hit just reports the layer of its own
    // object, not that of the canvas.
    mark.setLayer(0);
    const engine::Vec2 centre{640, 360};

    std::vector<engine::WidgetHit> hits = engine::raycastWidgets(runtime.world(), centre);
    ASSERT_EQ(hits.size(), 2u);
    // Mark is the later sibling, so it comes first.
    EXPECT_EQ(hits[0].layer(), 0);
    EXPECT_EQ(hits[1].layer(), engine::kInterfaceLayer);
    EXPECT_EQ(hits[1].rect, (engine::ScreenRect{{590, 310}, {100, 100}}));

    mark.getComponent<engine::Image>()->setEnabled(false);
    EXPECT_EQ(namesAt(centre), std::vector<std::string>{"Button"});
    hud.findChild("Button")->setActive(false);
    EXPECT_TRUE(namesAt(centre).empty());
    // Mark is switched on again so that the empty result below can come only from the disabled
    // canvas.
    mark.getComponent<engine::Image>()->setEnabled(true);
    hud.getComponent<engine::Canvas>()->setEnabled(false);
    EXPECT_TRUE(namesAt(centre).empty());
}

// Both widgets cover the same point. The component returns the one under its own canvas, while the
// free function returns both.
TEST_F(WidgetRaycastTest, ACanvassRaycasterSeesOnlyItsOwnWidgets) {
    nlohmann::json hud = canvas("Hud", {widget("Mine", {0, 0}, {100, 100}, {image})});
    hud["components"].push_back({{"type", "WidgetRaycaster"}});
    auto& own = build(hud);
    build(canvas("Other", {widget("Theirs", {0, 0}, {100, 100}, {image})}));

    auto hits = own.getComponent<engine::WidgetRaycaster>()->raycast({640, 360});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object->name(), "Mine");
    EXPECT_EQ(engine::raycastWidgets(runtime.world(), {640, 360}).size(), 2u);
}

} // namespace
