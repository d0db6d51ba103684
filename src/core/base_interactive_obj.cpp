/*
 * Starts all the audio sources on an interactive object together and registers the base behaviour,
 * so content can use it directly.
 */
#include "core/base_interactive_obj.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/scene/scene_object.hpp"

void BaseInteractiveObj::PlayAllAudioSources() {
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) {
        source->play();
    }
}

namespace {
const engine::ComponentRegistration<BaseInteractiveObj> registration("BaseInteractiveObj");
}
