#pragma once

#include "core/current_level.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

// A thing lying in a room that the player picks up by tapping it. Once held (or, with
// checkEquiped, once ever picked up) it stays hidden in every later instance of the room.
class CollectibleItem : public engine::Behaviour {
public:
    std::string itemName;
    int dialogNumber = -1;
    int voiceNumber = -1;
    int soundNumber = -1;
    bool checkEquiped = false;

    void onFirstFrame() override;
    void Collect();
    static CURRENT_LEVEL getCurrentLevel(const std::string& levelName);
};
