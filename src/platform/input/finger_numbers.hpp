#pragma once

#include "platform/math.hpp"

#include <set>
#include <utility>
#include <vector>

namespace engine {

// The smallest finger number that no finger on the screen holds (`fingers`: a platform's own
// touch keys to the game's numbers) and no lift still to be reported holds (`heldBackLifts`:
// number and place): the game sees small numbers from 0, and a new finger never takes the
// number of one whose lift it has not seen yet.
template <class Fingers>
int freeFingerNumber(const Fingers& fingers,
                     const std::vector<std::pair<int, Vec2>>& heldBackLifts) {
    std::set<int> taken;
    for (const auto& [key, number] : fingers) {
        taken.insert(number);
    }
    for (const auto& [number, at] : heldBackLifts) {
        taken.insert(number);
    }
    int number = 0;
    while (taken.count(number)) {
        ++number;
    }
    return number;
}

} // namespace engine
