/*
 * Speaks one remark the first time a given picture shows in the open close-up panel. tick skips
 * sprites already recorded, then asks whether the panel shows this one and whether the screen is
 * light, and hands the line to sayRemark. The record goes by sprite name, so two components with
 * the same sprite share one remark.
 */
#include "world/closeup_remark.hpp"

#include "core/darkness_overlay.hpp"
#include "core/managers.hpp"
#include "platform/content/field.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "puzzles/safe_manager.hpp"
#include "world/remark_line.hpp"

namespace {

const engine::ComponentRegistration<CloseupRemark> registration("CloseupRemark", [](auto& f) {
    f.add("sprite", &CloseupRemark::sprite)
        .add("dialogNumber", &CloseupRemark::dialogNumber)
        .add("voiceGroup", &CloseupRemark::voiceGroup)
        .add("voiceNumber", &CloseupRemark::voiceNumber);
});

} // namespace

void CloseupRemark::tick() {
    RemarksSaid& remarked = RemarksSaid::of<CloseupRemark>();
    if (sprite.empty() || remarked.contains(sprite) || !panelShowsSprite() || screenFading()) {
        return;
    }
    // Recorded before it is spoken, so the next tick finds the sprite and stays silent.
    remarked.add(sprite);
    sayRemark({"", dialogNumber, voiceGroup, voiceNumber}, "CloseupRemark for '" + sprite + "'");
}

bool CloseupRemark::screenFading() const {
    // The close-up opens from black: the remark waits for the light, so it is not said to a dark
    // screen.
    return DarknessOverlay::Instance().darkness() > 0.01f;
}

bool CloseupRemark::panelShowsSprite() const {
    engine::Ref<SafeManager> closeUps = Managers::Safe();
    if (closeUps == nullptr) {
        return false;
    }
    // A missing panel, picture or sprite counts as not shown, and a later tick tries again.
    const engine::SceneObject* panel = closeUps->safe.getIfAlive();
    const engine::Image* picture = closeUps->safeImage.getIfAlive();
    return panel != nullptr && panel->activeInHierarchy() && picture != nullptr &&
           picture->sprite && picture->sprite->name == sprite;
}
