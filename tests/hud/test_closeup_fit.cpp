#include "../platform/ui/ui_fixture.hpp"
#include "platform/ui/rect_layout.hpp"

namespace {

using ui_testing::canvas;

nlohmann::json corner(const std::string& name, float anchor, std::vector<float> position,
                      std::vector<float> size) {
    return {{"name", name},
            {"layer", 5},
            {"position", {position[0], position[1], 0}},
            {"components",
             {{{"type", "RectLayout"},
               {"anchorMin", {anchor, anchor}},
               {"anchorMax", {anchor, anchor}},
               {"pivot", {anchor, anchor}},
               {"sizeDelta", size}}}}};
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
           a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

class CloseUpFitTest : public ui_testing::UiTest {};

// The HUD's corners as the game lays them out: the bag and the phone side by side at the bottom
// left, the gear at the top right; a close-up view of the game's size in the middle.
TEST_F(CloseUpFitTest, ACloseUpClearsTheCornerButtonsFromFourThirdsToTwentyOneNinths) {
    build(canvas("Hud", {{{"name", "CloseUps"},
                          {"layer", 5},
                          {"components",
                           {{{"type", "RectLayout"},
                             {"anchorMin", {0, 0}},
                             {"anchorMax", {1, 1}},
                             {"sizeDelta", {0, 0}}},
                            {{"type", "CloseUpFit"}}}},
                          {"children", {ui_testing::widget("View", {0, 0}, {768, 576}, {})}}},
                         corner("BagAndPhone", 0, {24, 24}, {230, 110}),
                         corner("Gear", 1, {-24, -24}, {96, 96})}));
    struct Case {
        const char* ratio;
        int width;
        bool fullSize;
    };
    for (const Case& c : {Case{"4:3", 1440, false}, Case{"3:2", 1620, false},
                          Case{"16:9", 1920, true}, Case{"21:9", 2520, true}}) {
        SCOPED_TRACE(c.ratio);
        runtime.input().screenWidth = c.width;
        runtime.input().screenHeight = 1080;
        runFrames(1);
        auto at = [&](const char* name) {
            return engine::screenPlacementOf(*runtime.world().findByName(name), c.width, 1080)
                ->rect;
        };
        const engine::ScreenRect view = at("View");
        EXPECT_FALSE(overlap(view, at("BagAndPhone")));
        EXPECT_FALSE(overlap(view, at("Gear")));
        EXPECT_NEAR(view.min.x + view.size.x / 2, c.width / 2.0f, 0.5f) << "centred";
        EXPECT_NEAR(view.min.y + view.size.y / 2, 540.0f, 0.5f) << "centred";
        EXPECT_EQ(view.size.x == 768 * 1.5f, c.fullSize) << view.size.x;
    }
}

} // namespace
