#pragma once

#include "core/settings.hpp"
#include "input_fixture.hpp"
#include "platform/render/blur_effect.hpp"
#include "player/player_manager.hpp"

#include <nlohmann/json.hpp>

namespace player_tests {

// The settings holder, as the game scene has it.
inline nlohmann::json settingsObject() {
    return {{"name", "SettingsValues"},
            {"tag", "SettingsValues"},
            {"components", {{{"type", "Settings"}}}}};
}

// The player object: the gesture source, the viewer and its blur on one object, the game
// camera on a child.
inline nlohmann::json playerObject() {
    return {{"name", "Player"},
            {"components",
             {{{"type", "InputController"}},
              {{"type", "PlayerManager"}, {"inputController", "."}},
              {{"type", "BlurEffect"}, {"enabled", false}}}},
            {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}}}};
}

// A game scene with the settings holder and the player; the first frame has run, so the viewer
// has control.
class PlayerViewTest : public testing_support::EngineTest {
protected:
    PlayerViewTest() {
        runtime.input().screenWidth = 1920;
        runtime.input().screenHeight = 1080;
        holder = build(settingsObject()).getComponent<Settings>();
        engine::SceneObject& player = build(playerObject());
        controller = player.getComponent<InputController>();
        viewer = player.getComponent<PlayerManager>();
        runFrames(1);
    }

    engine::Transform& view() { return viewer->object().transform(); }
    engine::BlurEffect& blur() { return *viewer->object().getComponent<engine::BlurEffect>(); }

    Settings* holder = nullptr;
    InputController* controller = nullptr;
    PlayerManager* viewer = nullptr;
};

} // namespace player_tests
