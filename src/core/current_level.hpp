#pragma once

#include <cstdint>

// The story levels, one per room, and the level sound groups. Rooms name their level; the level
// sound manager keys its clip groups by it; close-ups and pick-ups derive one from the room name.
enum class CURRENT_LEVEL : std::int32_t {
    LEVEL_0_0 = 0,
    LEVEL_0 = 1,
    LEVEL_1 = 2,
    LEVEL_2 = 3,
    LEVEL_3 = 4,
    LEVEL_4 = 5,
    LEVEL_5 = 6,
    LEVEL_6 = 7,
    LEVEL_2_1 = 8, // declared; no room and no entry action
    LEVEL_3_1 = 9,
    LEVEL_7 = 10,
    LEVEL_END = 11,        // no level pending: the story script's idle value
    LEVEL_SOUNDS = 12,     // general effects; never a level
    INVENTORY_SOUNDS = 13, // item sounds and voices; never a level
    NONE = 14,
    LEVEL_6_1 = 15,
    LEVEL_8 = 16,
};

// The level the story script has pending: a room announces its level when it starts
// (LevelScenario::SetCurrentlevel), the script runs that level's entry actions and sets
// LEVEL_END. It belongs to the running game's runtime, so every run starts at LEVEL_0_0 and no
// run sees another's. Reads and writes like a CURRENT_LEVEL.
class PendingLevel {
public:
    static CURRENT_LEVEL get();
    static void set(CURRENT_LEVEL level);

    operator CURRENT_LEVEL() const { return get(); }
    PendingLevel& operator=(CURRENT_LEVEL level) {
        set(level);
        return *this;
    }
};
