#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/sequence/sequence.hpp"

#include <vector>

namespace engine {
class AudioSource;
class Renderer;
} // namespace engine

// Small behaviours that scene content puts on its objects; each acts on its own object only.

// A clock face that shows for half a second in every second, starting visible.
class OnOffClock : public engine::Behaviour {
public:
    float time = 1;
    engine::Ref<engine::Renderer> clock;

    void onFirstFrame() override;
    engine::Sequence Timer();
};

// Turns its object about its own vertical axis at 10 degrees per second.
class Rotate : public engine::Behaviour {
public:
    void tick() override;
};

// Plays the first and the second audio source of its object by turns, each time it is triggered.
class TriggerChangeSound : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    bool changed = false;

    void onFirstFrame() override;
    void playChangeSound();
};

// Lets its object's animator run only until the story has recorded the first visit of the
// wardrobe.
class EnableAnimator : public engine::Behaviour {
public:
    void onFirstFrame() override;
};
