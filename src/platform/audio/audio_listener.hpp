#pragma once

#include "platform/scene/component.hpp"

namespace engine {

// The ear of the scene: content puts one on the camera's object. Sound is not positional in this
// game, so the component only marks the place; the global listener's volume and pause live on
// the running runtime (AudioSystem) and are reached through the statics below.
class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float volume);
    static bool paused();
    static void setPaused(bool paused);
};

} // namespace engine
