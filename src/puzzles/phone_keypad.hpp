#pragma once

#include "platform/handle.hpp"
#include "platform/scene/behaviour.hpp"
#include "puzzles/puzzle_settings.hpp"

#include <string>
#include <vector>

namespace engine {
class Image;
} // namespace engine

// A row of entry dots: one lights per digit entered, in order.
class EntryDots : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> circles;
    // Digits entered so far, also the next dot to light.
    int index = 0;

    // Lights the next dot; nothing once all are lit.
    void increaseIndex();
    // Back to no digits: every dot dark.
    void resetIndex();
    bool full() const { return index >= static_cast<int>(circles.size()); }
};

// The phone's keypad: keys append digits, the dots count them, the right passcode unlocks the
// phone ("UPDATE_PHONE" with 2) and a wrong complete one sounds the error and clears.
class PhonePassword : public EntryDots {
public:
    // Empty unless content gives one: then the answers file's passcode holds.
    std::string password;
    std::string currentValue;
    std::vector<engine::Ref<engine::Image>> numbers;
    // Which of the keypad's two click sources plays next.
    bool switchAudio = false;

    void updatePassword(std::string number);
    // The passcode that unlocks: the content's, or the answers file's.
    std::string passcode();
    void clearPassword();
    int getCurrentSize() const { return static_cast<int>(currentValue.size()); }

private:
    void playClick();
    void unlock();
    bool warnedAboutClicks_ = false;
};

// Entry dots without a check, for screens that only show digits being typed.
class Passcode : public EntryDots {};

// A key that plays its own click.
class PhoneNumber : public engine::Behaviour {
public:
    void playClick();
};
