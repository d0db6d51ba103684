/*
 * Follows the dialog line once a frame: sets its font size from the subtitle setting, then shows
 * or hides the band and gives it the matching height.
 */
#include "hud/subtitle_backdrop.hpp"

#include "core/settings_file.hpp"
#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/text.hpp"

namespace {

const engine::ComponentRegistration<SubtitleBackdrop> registration("SubtitleBackdrop", [](auto& f) {
    f.add("line", &SubtitleBackdrop::line)
        .add("normalSize", &SubtitleBackdrop::normalSize)
        .add("largeSize", &SubtitleBackdrop::largeSize)
        .add("normalHeight", &SubtitleBackdrop::normalHeight)
        .add("largeHeight", &SubtitleBackdrop::largeHeight);
});

} // namespace

// Late, so that a line shown or hidden in this frame's ticks and sequences is followed at once.
void SubtitleBackdrop::lateTick() {
    engine::Text* words = line.getIfAlive();
    const bool large = SettingsFile::current().largeSubtitles;
    if (words != nullptr) {
        words->fontSize = large ? largeSize : normalSize;
    }
    // An empty text counts as hidden, so no bare band is left on screen. A line whose parent is
    // inactive is hidden too, hence the check through the whole hierarchy.
    const bool shown = words != nullptr && words->object().activeInHierarchy() &&
                       words->isActiveAndEnabled() && !words->text.empty();
    if (auto* band = object().getComponent<engine::Image>()) {
        // Only the image is switched, not the object, because this behaviour sits on the same
        // object and has to go on watching the line.
        band->setEnabled(shown);
    }
    if (auto* layout = object().getComponent<engine::RectLayout>()) {
        layout->sizeDelta.y = large ? largeHeight : normalHeight;
    }
}
