#pragma once

#include "platform/content/field.hpp"
#include "platform/scene/behaviour.hpp"

// The base of everything in a room that reacts to a tap: the player view calls Show() on the
// tapped object's behaviour after switching its own control off.
class BaseInteractiveObj : public engine::Behaviour {
public:
    // Does nothing in the base: control stays off until something enables it again.
    virtual void Show() {}
    // Starts every audio source on this object (not its children), in component order.
    virtual void PlayAllAudioSources();
};

// The fields the base contributes to every derived registration (none yet).
template <class T> void describeBaseInteractiveObj(engine::Fields<T>&) {}
