#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

namespace engine {
class SceneObject;
}
class MenuAudioManager;

// Starts the menu music when the logo screen shows.
class ShowLogoController : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> audioManager;
    engine::Ref<MenuAudioManager> menuAudioManager;

    void onFirstFrame() override;
};
