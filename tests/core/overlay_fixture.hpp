#pragma once

#include "platform/audio/audio_source.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "story/darkness_screen_effect.hpp"

#include <memory>

// The darkness overlay's object as the game scene has it, with a flicker sound of 5 seconds.
inline DarcScreenEffect& makeOverlay(engine::Runtime& runtime) {
    engine::SceneObject& object = runtime.world().createObject("DarkScreen");
    object.setTag("DarckScreenImage");
    auto flicker = std::make_shared<engine::AudioClip>();
    flicker->name = "flicker";
    flicker->lengthSeconds = 5;
    object.addComponent<engine::Image>();
    engine::AudioSource& sound = object.addComponent<engine::AudioSource>();
    sound.setPlayOnAwake(false);
    sound.setClip(flicker);
    return object.addComponent<DarcScreenEffect>();
}
