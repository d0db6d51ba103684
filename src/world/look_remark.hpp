#pragma once

#include "core/current_level.hpp"
#include "platform/math.hpp"
#include "platform/scene/behaviour.hpp"

#include <optional>
#include <string>

// Marlek's remark the first time the player turns to look at something in a room (the knife on
// the chopping board, the charger in the drawer): the line that says what the room shows, once
// per run of the game scene. It waits until the player is free, the room has faded in and no
// other voice is speaking, and `target` (an object of the room) is within `withinDegrees` of the
// view's centre.
class LookRemark : public engine::Behaviour {
public:
    std::string target;
    float withinDegrees = 14.0f;
    // Whose dialog list the line is in; empty for the room the player is in (a view such as the
    // drawer has no list of its own).
    std::string dialogRoom;
    int dialogNumber = -1;
    CURRENT_LEVEL voiceGroup = CURRENT_LEVEL::LEVEL_END;
    int voiceNumber = -1;

    void tick() override;

    // Degrees between the view's centre and the target; nothing when there is no game camera or
    // no active target.
    std::optional<float> angleToTarget() const;

private:
    bool playerFree() const;
};
