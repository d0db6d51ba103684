/*
 * Sets values on sliders, toggles and images from code and checks what they keep and whom they
 * notify. Content is built from JSON, listeners are subscribed afterwards, and the setters are
 * then called directly without any pointer input. A setter first brings the value into its valid
 * range and then compares it with the current one, so listeners hear of real changes alone.
 */
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_fixture.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using ui_testing::canvas;
using ui_testing::widget;

class WidgetValueTest : public ui_testing::UiTest {};

// Each case gets a fresh slider, because the stored value decides whether the next set counts as a
// change.
TEST_F(WidgetValueTest, ASliderNotifiesOnlyWhenItsValueChanges) {
    struct SliderCase {
        const char* what;
        nlohmann::json fields;
        std::vector<float> sets;
        std::vector<float> notified;
        float finalValue;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order of clamping and comparing shows in the third case: with a maximum of 2 and a value
    // of 2, setting 5 and 3 both give 2 and stay silent, and -1 gives 0 and notifies once. With
    // whole numbers, 2.4 and 2.2 both become 2, so only the first notifies, and 2.6 becomes 3.
    const std::vector<SliderCase> cases = {
        {"each change once", {{"value", 0.5}}, {0.8f, 0.8f, 0.2f}, {0.8f, 0.2f}, 0.2f},
        {"the same value is no change", {{"value", 0.5}}, {0.5f}, {}, 0.5f},
        {"clamped to the range",
         {{"minValue", 0}, {"maxValue", 2}, {"value", 2}},
         {5, 3, -1},
         {0},
         0},
        {"a value from content is clamped without notifying",
         {{"maxValue", 1}, {"value", 7}},
         {1},
         {},
         1},
        {"whole numbers round first",
         {{"maxValue", 10}, {"wholeNumbers", true}},
         {2.4f, 2.2f, 2.6f},
         {2, 3},
         3},
        {"not a number counts as the minimum", {{"value", 0.5}}, {nan}, {0}, 0},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json component = c.fields;
        component["type"] = "Slider";
        auto& object = build({{"name", "Slider"}, {"components", {component}}});
        auto* slider = object.getComponent<engine::Slider>();
        std::vector<float> notified;
        slider->onValueChanged.subscribe([&](float v) { notified.push_back(v); });
        for (float v : c.sets) {
            slider->setValue(v);
        }
        EXPECT_EQ(notified, c.notified);
        EXPECT_EQ(slider->value(), c.finalValue);
        // The listener refers to the local list, so the slider is removed, and a frame run, while
        // that list still exists.
        runtime.world().destroy(object);
        runFrames(1);
    }
}

// Checks the three things a change of state drives: code listeners, bindings from content and the
// visibility of the mark.
TEST_F(WidgetValueTest, AToggleNotifiesOnlyWhenItsStateChangesAndShowsItsMark) {
    auto& object =
        build({{"name", "Toggle"},
               {"components",
                {{{"type", "UiProbe"}},
                 {{"type", "Toggle"},
                  {"graphic", "Mark"},
                  {"onValueChanged",
                   {{{"target", "."}, {"component", "UiProbe"}, {"operation", "Flag"}},
                    {{"target", "."},
                     {"component", "UiProbe"},
                     {"operation", "Named"},
                     {"argument", "fixed"}}}}}}},
               {"children", {{{"name", "Mark"}, {"components", {{{"type", "Image"}}}}}}}});
    auto* toggle = object.getComponent<engine::Toggle>();
    auto* mark = object.findChild("Mark")->getComponent<engine::Image>();
    // The mark's image is enabled in its own content, so it is the toggle that has switched it off
    // while being built.
    EXPECT_FALSE(mark->enabled()); // off from the start

    std::vector<bool> notified;
    toggle->onValueChanged.subscribe([&](bool on) { notified.push_back(on); });
    // The repeated values must be dropped, so five calls give three notifications.
    for (bool on : {true, true, false, false, true}) {
        toggle->setIsOn(on);
    }
    EXPECT_EQ(notified, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(mark->enabled());
    // A binding without an argument gets the new state; one with an argument keeps its own.
    EXPECT_EQ(object.getComponent<ui_testing::UiProbe>()->calls,
              (std::vector<std::string>{"Flag on", "Named fixed", "Flag off", "Named fixed",
                                        "Flag on", "Named fixed"}));
    // Silent for listeners but not for the display: the count stays at three while the mark still
    // goes off.
    toggle->setIsOnWithoutNotify(false);
    EXPECT_EQ(notified.size(), 3u);
    EXPECT_FALSE(mark->enabled());
}

// An exception from one listener neither stops the next one nor reaches the caller of setValue(),
// and the new value stays.
TEST_F(WidgetValueTest, AFailingListenerEndsOnlyItself) {
    auto& object = build({{"name", "Slider"}, {"components", {{{"type", "Slider"}}}}});
    auto* slider = object.getComponent<engine::Slider>();
    int later = 0;
    slider->onValueChanged.subscribe([](float) { throw std::runtime_error("listener broke"); });
    slider->onValueChanged.subscribe([&](float) { ++later; });
    slider->setValue(0.3f);
    EXPECT_EQ(later, 1);
    EXPECT_FLOAT_EQ(slider->value(), 0.3f);
    EXPECT_TRUE(
        log.contains("Failure in Slider.Slider.onValueChanged: runtime_error: listener broke"));
}

TEST_F(WidgetValueTest, AnImageKeepsItsFillAmountWithinZeroAndOne) {
    auto& object =
        build({{"name", "Bar"}, {"components", {{{"type", "Image"}, {"fillAmount", 3}}}}});
    auto* bar = object.getComponent<engine::Image>();
    EXPECT_EQ(bar->fillAmount(), 1); // content's value too
    struct FillCase {
        float set;
        float kept;
    };
    // Comparisons with a NaN are false, so a plain clamp would let it through; it has to end up as
    // 0.
    for (FillCase c :
         std::vector<FillCase>{{0.25f, 0.25f}, {-2, 0}, {1.5f, 1}, {std::nanf(""), 0}}) {
        bar->setFillAmount(c.set);
        EXPECT_EQ(bar->fillAmount(), c.kept) << c.set;
    }
}

// The sprite is 24 x 12 pixels, and that replaces the size of 10 x 10 from content. The centre
// stays at (640, 360), so the rectangle starts at 640 - 12 = 628 and 360 - 6 = 354.
TEST_F(WidgetValueTest, NativeSizeTakesTheSpritesPixels) {
    auto& hud = build(canvas(
        "Hud", {widget("Icon", {0, 0}, {10, 10}, {{{"type", "Image"}, {"sprite", "ui_icon"}}})}));
    auto* icon = hud.findChild("Icon")->getComponent<engine::Image>();
    icon->setNativeSize();
    EXPECT_EQ(icon->object().getComponent<engine::RectLayout>()->sizeDelta, (engine::Vec2{24, 12}));
    EXPECT_EQ(icon->screenRect(), (engine::ScreenRect{{628, 354}, {24, 12}}));
}

} // namespace
