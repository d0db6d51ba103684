/*
 * Forwards the global listener's volume and pause to the audio system of the current runtime;
 * nothing is stored here, so a runtime must exist before a call, and a new one brings its own
 * values.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"

namespace engine {

namespace {
const ComponentRegistration<AudioListener> registration("AudioListener");
}

float AudioListener::volume() {
    return Runtime::current().audio().listenerVolume();
}

void AudioListener::setVolume(float volume) {
    Runtime::current().audio().setListenerVolume(volume);
}

bool AudioListener::paused() {
    return Runtime::current().audio().listenerPaused();
}

void AudioListener::setPaused(bool paused) {
    Runtime::current().audio().setListenerPaused(paused);
}

} // namespace engine
