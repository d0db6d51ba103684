#include "../core/temp_data_dir.hpp"
#include "../platform/ui/ui_fixture.hpp"
#include "core/settings_file.hpp"
#include "platform/ui/rect_layout.hpp"

namespace {

using ui_testing::canvas;

// A widget pinned at `anchor` of the screen (its pivot there too), `position` in from it.
nlohmann::json pinned(const std::string& name, engine::Vec2 anchor, engine::Vec2 position,
                      engine::Vec2 size, nlohmann::json components = nlohmann::json::array()) {
    components.push_back({{"type", "RectLayout"},
                          {"anchorMin", {anchor.x, anchor.y}},
                          {"anchorMax", {anchor.x, anchor.y}},
                          {"pivot", {anchor.x, anchor.y}},
                          {"sizeDelta", {size.x, size.y}}});
    return {{"name", name},
            {"layer", 5},
            {"position", {position.x, position.y, 0}},
            {"components", components}};
}

// The game's fit: the subtitle band 28 up from the bottom, 110 high (150 with large subtitles),
// the corner buttons 24 in from the edges.
nlohmann::json gameFit() {
    return {{"type", "CloseUpFit"},    {"size", {768, 576}}, {"bottomClear", 144},
            {"largeBottomClear", 184}, {"topClear", 0},      {"topCorner", {128, 128}}};
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
           a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
}

class CloseUpFitTest : public ui_testing::UiTest {
protected:
    TempDataDir data;
};

// The HUD as the game lays it out around two fitted close-ups: the room close-ups' container
// (stretched over the screen) and the safe's panel (a centred widget that slides in by its
// position, which the fit must leave alone).
TEST_F(CloseUpFitTest,
       CloseUpsClearTheSubtitlesAndTheCornerButtonsFromFourThirdsToTwentyOneNinths) {
    nlohmann::json closeUps = {{"name", "CloseUps"},
                               {"layer", 5},
                               {"components",
                                {{{"type", "RectLayout"},
                                  {"anchorMin", {0, 0}},
                                  {"anchorMax", {1, 1}},
                                  {"sizeDelta", {0, 0}}},
                                 gameFit()}},
                               {"children", {ui_testing::widget("View", {0, 0}, {768, 576}, {})}}};
    nlohmann::json panel = pinned("Panel", {0.5f, 0.5f}, {0, 0}, {768, 576}, {gameFit()});
    build(canvas("Hud", {closeUps, panel, pinned("BagAndPhone", {0, 0}, {24, 24}, {230, 110}),
                         pinned("Close", {0, 1}, {24, -24}, {96, 96}),
                         pinned("Gear", {1, 1}, {-24, -24}, {96, 96})}));
    struct Case {
        const char* ratio;
        int width;
        bool large;
        float smallest; // the least scale expected
    };
    const Case cases[] = {{"4:3", 1440, false, 0.9f},       {"3:2", 1620, false, 0.95f},
                          {"16:9", 1920, false, 1.0f},      {"21:9", 2520, false, 1.0f},
                          {"4:3 large", 1440, true, 0.85f}, {"21:9 large", 2520, true, 0.85f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        SettingsFile::update([&](StoredSettings& s) { s.largeSubtitles = c.large; });
        runtime.input().screenWidth = c.width;
        runtime.input().screenHeight = 1080;
        runFrames(1);
        auto at = [&](const char* name) {
            return engine::screenPlacementOf(*runtime.world().findByName(name), c.width, 1080)
                ->rect;
        };
        // The band in pixels (1.5 a unit): 270 in from the left, 330 from the right.
        const float bandTop = (28 + (c.large ? 150 : 110)) * 1.5f;
        const engine::ScreenRect band{{270 * 1.5f, 28 * 1.5f},
                                      {c.width - 600 * 1.5f, bandTop - 28 * 1.5f}};
        for (const char* closeUp : {"View", "Panel"}) {
            SCOPED_TRACE(closeUp);
            const engine::ScreenRect view = at(closeUp);
            for (const char* corner : {"BagAndPhone", "Close", "Gear"}) {
                EXPECT_FALSE(overlap(view, at(corner))) << corner;
            }
            EXPECT_FALSE(overlap(view, band)) << "the subtitles lie over its lower edge";
            EXPECT_GE(view.min.y, bandTop);
            EXPECT_LE(view.max().y, 1080.0f);
            EXPECT_NEAR(view.centre().x, c.width / 2.0f, 0.5f) << "centred";
            EXPECT_GE(view.size.x, 768 * 1.5f * c.smallest);
            EXPECT_LE(view.size.x, 768 * 1.5f);
        }
    }
    EXPECT_EQ(runtime.world().findByName("Panel")->transform().localPosition(),
              (engine::Vec3{0, 0, 0}))
        << "the panel's slide is its own";
}

} // namespace
