#pragma once

#include "core/current_level.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>

// Marlek's remark on a close-up the first time the player opens it in a run of the game scene
// (the note on the computer, the cork board, the mirror cabinet): the close-up manager's panel
// says nothing of its own, so the room carries one of these per picture it should comment on.
// It watches the manager's panel and, when it shows `sprite`, sends line `dialogNumber` of the
// current room with voice clip `voiceNumber` of the group `voiceGroup`.
class CloseupRemark : public engine::Behaviour {
public:
    std::string sprite;
    int dialogNumber = -1;
    CURRENT_LEVEL voiceGroup = CURRENT_LEVEL::LEVEL_END;
    int voiceNumber = -1;

    void tick() override;

private:
    bool panelShowsSprite() const;
    bool screenFading() const;
};
