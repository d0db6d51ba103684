#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"

// The first-person viewer as the rooms, the close-ups and the start-up reach it: its control
// flag, the slow-snow flag the phone reads, a level view and a shake. The viewer itself is the
// player's PlayerManager, on the player object (the object that doors move).
class PlayerView : public engine::Behaviour {
public:
    // The viewer of the running game (the first one created); absent when there is none, and
    // using an absent one raises MissingObjectError naming the viewer.
    static engine::Ref<PlayerView> Instance();

    // The player's control: while it is off the viewer neither turns nor taps.
    virtual bool isAlive1() const = 0;
    // Raised while the doors' slow-snow button fades the screen, so the phone stays shut.
    virtual bool slowSnowActive() const = 0;
    virtual void setSlowSnowActive(bool active) = 0;
    // Levels the view: the pitch the viewer keeps goes back to 0.
    virtual void levelView() = 0;
    // Shakes the viewer's position for `duration` seconds.
    virtual void ShakePlayer(float duration) = 0;
};
