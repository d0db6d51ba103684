#pragma once

#include "core/current_level.hpp"
#include "platform/scene/behaviour.hpp"

// The story script of the game scene: each room announces its level, and the script runs that
// level's entry actions once the room is the current one.
class LevelScenario : public engine::Behaviour {
public:
    // The level whose entry actions are pending; LEVEL_END when none is. It outlives scenes.
    static CURRENT_LEVEL currentlevel;

    // Stores the level a room announces; nothing else.
    static void SetCurrentlevel(CURRENT_LEVEL level) { currentlevel = level; }
};
