#pragma once

#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "story/darkness_screen_effect.hpp"

// The darkness overlay's object as the game scene has it.
inline DarcScreenEffect& makeOverlay(engine::Runtime& runtime) {
    engine::SceneObject& object = runtime.world().createObject("DarkScreen");
    object.setTag("DarckScreenImage");
    return object.addComponent<DarcScreenEffect>();
}
