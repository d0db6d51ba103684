/*
 * Decides on the first frame whether the object's image stays visible; the save is not asked
 * again, so a later change to it does not alter the mark.
 */
#include "frontend/load_last.hpp"

#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"

namespace {

const engine::ComponentRegistration<LoadLast> registration("LoadLast");

} // namespace

bool LoadLast::canContinue() {
    // hasSave() comes first, so isFinished() is asked only when a save exists.
    return SaveManager::getInstance().hasSave() && !SaveManager::getInstance().isFinished();
}

void LoadLast::onFirstFrame() {
    if (canContinue()) {
        return;
    }
    engine::Image* mark = object().getComponent<engine::Image>();
    if (mark == nullptr) {
        engine::Log::warning("LoadLast on " + object().name() +
                             ": the object has no Image to hide");
        return;
    }
    mark->setEnabled(false);
}
