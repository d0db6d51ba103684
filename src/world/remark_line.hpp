#pragma once

#include "core/current_level.hpp"

#include <string>

// One of Marlek's remarks: a line of a room's dialog list and the voice clip that says it.
struct RemarkLine {
    std::string room; // whose dialog list; empty for the room the player is in
    int dialogNumber = -1;
    CURRENT_LEVEL voiceGroup = CURRENT_LEVEL::LEVEL_END;
    int voiceNumber = -1;
};

// Shows the line as a subtitle and plays its voice. A line the room does not have is skipped
// with a warning that begins with `who` (the remark that asked for it).
void sayRemark(const RemarkLine& remark, const std::string& who);
