// The band under the dialog line: shown with the line, sized with the subtitle size setting.

#include "../core/temp_data_dir.hpp"
#include "core/settings_file.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

namespace {

class SubtitleBackdropTest : public testing_support::EngineTest {
protected:
    TempDataDir data;
};

// The band starts disabled and 10 high and the line sets no font size, so the values after the
// first frame must come from the backdrop's own settings. Each later change is likewise given one
// frame to take effect.
TEST_F(SubtitleBackdropTest, FollowsTheLineAndTheSubtitleSizeSetting) {
    engine::SceneObject& root = build(nlohmann::json::parse(R"({"name": "Subtitles",
        "components": [{"type": "Canvas"}], "children": [
          {"name": "Band", "components": [{"type": "RectLayout", "sizeDelta": [600, 10]},
            {"type": "Image", "enabled": false},
            {"type": "SubtitleBackdrop", "line": "Line", "normalSize": 30, "largeSize": 40,
             "normalHeight": 110, "largeHeight": 150}]},
          {"name": "Line", "components": [{"type": "Text", "text": "A line."}]}]})"));
    auto* band = root.findChild("Band")->getComponent<engine::Image>();
    auto* layout = root.findChild("Band")->getComponent<engine::RectLayout>();
    auto* line = root.findChild("Line")->getComponent<engine::Text>();
    runFrames(1);
    EXPECT_TRUE(band->enabled());
    EXPECT_EQ(line->fontSize, 30);
    EXPECT_FLOAT_EQ(layout->sizeDelta.y, 110);

    // The setting changes while the scene is running, and the same components must pick it up
    // without being rebuilt: the font goes from 30 to 40 and the band from 110 to 150.
    SettingsFile::update([](StoredSettings& s) { s.largeSubtitles = true; });
    runFrames(1);
    EXPECT_EQ(line->fontSize, 40);
    EXPECT_FLOAT_EQ(layout->sizeDelta.y, 150);

    // Hiding the line's object is enough, since the band has to follow whether the line is active
    // and not just its text.
    line->object().setActive(false);
    runFrames(1);
    EXPECT_FALSE(band->enabled()) << "no line, no band";
}

} // namespace
