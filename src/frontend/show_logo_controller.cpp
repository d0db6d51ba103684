/*
 * Resolves the linked object's music manager on the first frame and asks it for the level music,
 * or logs a warning and starts nothing.
 */
#include "frontend/show_logo_controller.hpp"

#include "audio/menu_audio_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/scene/scene_object.hpp"

namespace {

const engine::ComponentRegistration<ShowLogoController>
    registration("ShowLogoController",
                 [](auto& f) { f.add("audioManager", &ShowLogoController::audioManager); });

} // namespace

void ShowLogoController::onFirstFrame() {
    // An unset link and an object without the component both end as null, so one check covers
    // both.
    menuAudioManager = audioManager ? audioManager->getComponent<MenuAudioManager>() : nullptr;
    if (!menuAudioManager) {
        engine::Log::warning("ShowLogoController on " + object().name() +
                             ": audioManager must name an object with a MenuAudioManager");
        return;
    }
    menuAudioManager->PlayLevelMusic();
}
