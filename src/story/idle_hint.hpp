#pragma once

#include "platform/content/resources.hpp"
#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

#include <string>
#include <vector>

struct Save;

namespace engine {
class AudioSource;
}

// A nudge for a player who is stuck: after `delaySeconds` of play without a step of the puzzle
// chain done, Marlek says the line of the next step (`hints`, one per step, with its voice in
// `voices`), pointing at where to look without giving an answer. It says it again after every
// further `delaySeconds` without progress, never over another voice, a close-up or a scripted
// sequence, and never when the settings turn hints off.
class IdleHint : public engine::Behaviour {
public:
    // The steps of the chain, in the order the hints follow them.
    enum class Step {
        ENTER_FLAT,
        FLASHLIGHT,
        KNIFE,
        CHARGER,
        CHARGE_PHONE,
        UNLOCK_PHONE,
        FUSE_BOARD,
        OPEN_SAFE,
        END_DOOR,
        DONE,
    };

    float delaySeconds = 300;
    std::vector<std::string> hints;
    std::vector<engine::ClipRef> voices;
    // Seconds played since the last step of the chain, or since the last hint.
    float idleSeconds = 0;

    // The first step of the chain that the save has not done yet.
    static Step nextStep(const Save& save);

    void onFirstFrame() override;
    void tick() override;

private:
    bool hintsWanted() const;
    bool playerFree() const;
    void say(Step step);

    engine::Ref<engine::AudioSource> voice_;
    Step step_ = Step::DONE;
    bool knowStep_ = false;
    // The save is read once a second, not every frame.
    float sinceRead_ = 0;
};
