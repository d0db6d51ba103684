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

std::set<std::string> CloseupRemark::remarked;
const void* CloseupRemark::remarkedFor = nullptr;

void CloseupRemark::tick() {
    const SafeManager* closeUps = Managers::Safe().getIfAlive();
    if (closeUps != remarkedFor) {
        remarked.clear();
        remarkedFor = closeUps;
    }
    if (sprite.empty() || remarked.count(sprite) != 0 || !panelShowsSprite() || screenFading()) {
        return;
    }
    remarked.insert(sprite);
    remark();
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
    const engine::SceneObject* panel = closeUps->safe.getIfAlive();
    const engine::Image* picture = closeUps->safeImage.getIfAlive();
    return panel != nullptr && panel->activeInHierarchy() && picture != nullptr &&
           picture->sprite && picture->sprite->name == sprite;
}

void CloseupRemark::remark() {
    sayRemark({"", dialogNumber, voiceGroup, voiceNumber}, "CloseupRemark for '" + sprite + "'");
}
