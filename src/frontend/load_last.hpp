#pragma once

#include "platform/scene/behaviour.hpp"

// The mark of a game that can be continued: its image shows only while an unfinished save
// exists.
class LoadLast : public engine::Behaviour {
public:
    void onFirstFrame() override;
    // An unfinished save waits to be continued.
    static bool canContinue();
};
