#pragma once

#include "platform/scene/behaviour.hpp"
#include "platform/sequence/scheduler.hpp"

// Sits on a room's root object and, unless the room's lamp is a good one, makes the lamp flicker
// once through the darkness overlay after a random delay. The chance is drawn once, on create, so
// each new instance of a room draws anew.
class DarkManager : public engine::Behaviour {
public:
    // The delay before the flicker, drawn on create from [from_, to].
    float delay = 0;
    float from_ = 1;
    float to = 10;
    // Length of the flicker in seconds.
    float duration = 2;
    // Chance in percent that the lamp does not flicker at all.
    int percentGoodLamp = 50;
    // The waiting sequence, when one was started.
    engine::SequenceId blinking;

    void onCreate() override;
    void onDestroy() override;

    // Cancels the pending flicker and stops whatever the overlay runs; nothing when no flicker was
    // planned for this room.
    void StopBlinking();

    engine::Sequence WaitAnddStartBlinking(float duration_, float delay_);
};
