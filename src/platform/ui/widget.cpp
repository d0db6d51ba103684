/*
 * Registers the text and texture widgets with the fields content can set, and answers where any
 * widget lies on the current screen. Both kinds add the shared widget fields first and then their
 * own. The rectangle comes from the same placement code that layouts use, with the screen size
 * taken from the input state.
 */
#include "platform/ui/widget.hpp"

#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/texture_widget.hpp"

namespace engine {

namespace {
// Content refers to alignments by these strings, so renaming one breaks the content that uses it.
const EnumRegistration<TextAlignment> alignments("TextAlignment",
                                                 {{"UpperLeft", TextAlignment::UpperLeft},
                                                  {"UpperCenter", TextAlignment::UpperCenter},
                                                  {"UpperRight", TextAlignment::UpperRight},
                                                  {"MiddleLeft", TextAlignment::MiddleLeft},
                                                  {"MiddleCenter", TextAlignment::MiddleCenter},
                                                  {"MiddleRight", TextAlignment::MiddleRight},
                                                  {"LowerLeft", TextAlignment::LowerLeft},
                                                  {"LowerCenter", TextAlignment::LowerCenter},
                                                  {"LowerRight", TextAlignment::LowerRight}});

const ComponentRegistration<Text> text("Text", [](auto& f) {
    describeWidget(f);
    f.add("text", &Text::text).add("fontSize", &Text::fontSize).add("alignment", &Text::alignment);
});

const ComponentRegistration<TextureWidget> texture("TextureWidget", [](auto& f) {
    describeWidget(f);
    f.add("texture", &TextureWidget::texture);
});
} // namespace

std::optional<ScreenRect> Widget::screenRect() const {
    const InputState& input = runtime().input();
    // The placement is asked of the object, not of a RectLayout, so a widget without one still
    // gets a rectangle: its parent's, moved and scaled by its own transform.
    std::optional<ScreenPlacement> placement =
        screenPlacementOf(object(), input.screenWidth, input.screenHeight);
    return placement ? std::optional<ScreenRect>(placement->rect) : std::nullopt;
}

Canvas* Widget::canvas() const {
    return canvasOf(object());
}

} // namespace engine
