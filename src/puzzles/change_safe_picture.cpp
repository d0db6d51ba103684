/*
 * Brings the painting into line with the safe's progress on its first frame, taking the state from
 * the live safe manager when there is one and from the save otherwise. The cut and the light are
 * separate steps that can also be called from outside, and both only switch things on: nothing
 * here undoes them.
 */
#include "puzzles/change_safe_picture.hpp"

#include "core/managers.hpp"
#include "core/save_manager.hpp"
#include "platform/content/field.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "puzzles/safe_manager.hpp"

#include <stdexcept>

void ChangeSafePicture::onFirstFrame() {
    spriteRenderer = object().getComponent<engine::SpriteRenderer>();
    engine::Ref<SafeManager> safe = Managers::Safe();
    const SafeState state =
        safe ? safe->getCurrentState() : SaveManager::getInstance().getSafeState();
    switch (state) {
    case SafeState::PICTURE:
        break;
    case SafeState::CLOSE_SAFE:
        cutPicture();
        break;
    // Both of these states show the cut and the light, while CLOSE_SAFE stops at the cut.
    case SafeState::CLOSE_SAFE_LIGHT:
    case SafeState::OPEN_SAFE:
        cutPicture();
        onLight();
        break;
    }
}

void ChangeSafePicture::cutPicture() {
    renderer().setEnabled(true);
}

void ChangeSafePicture::onLight() {
    // The light is optional and skipped when unset, whereas a missing sprite renderer raises an
    // error.
    if (light) {
        light->setActive(true);
    }
}

engine::SpriteRenderer& ChangeSafePicture::renderer() {
    // The cut may come before this object's first frame has looked the renderer up.
    if (!spriteRenderer) {
        spriteRenderer = object().getComponent<engine::SpriteRenderer>();
    }
    if (!spriteRenderer) {
        throw std::runtime_error("the painting '" + object().name() +
                                 "' has no sprite renderer for its cut picture");
    }
    return *spriteRenderer;
}

namespace {
const engine::ComponentRegistration<ChangeSafePicture>
    registration("ChangeSafePicture", [](auto& f) { f.add("light", &ChangeSafePicture::light); });
} // namespace
