#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/scene_object.hpp"
#include "puzzles/puzzle_settings.hpp"

#include <vector>

namespace engine {
class Toggle;
} // namespace engine

// The control that opens the electrical board over the HUD and the one that closes it.
class ShowElectrBoard : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> electrBoard;
    // HUD objects hidden while the board is open.
    std::vector<engine::Ref<engine::SceneObject>> activeObjects;
    engine::Ref<engine::SceneObject> blackBack;
    engine::Ref<engine::SceneObject> backElectBoard;

    void show();
    void hide();
    // The switches are on the screen.
    bool isOpen() const;

private:
    void setOwnImageEnabled(bool enabled);
};

// Checks the board's six switches against the pattern; the right setting switches the light on
// at the safe and plays a line. Nothing is remembered: every match repeats both.
class ElectBoardTriggerState : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    SwitchPattern pattern;

    void checkTriggers();
    bool matchesPattern() const;
};
