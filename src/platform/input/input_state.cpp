/*
 * Turns raw touch, mouse and key events into per-frame state. Events change the public fields at
 * once, except that moves and lifts of a touch still in its Began phase are parked in heldBack_.
 * endFrame must run once after each frame: it retires ended touches, ages the rest, and then
 * replays the parked changes so that the next frame sees them.
 */
#include "platform/input/input_state.hpp"

#include <algorithm>

namespace engine {

namespace {
// Ended touches are skipped, so a finger number reused in the same frame starts a new touch beside
// the old one. The pointer holds only until the vector changes.
Touch* findTouch(std::vector<Touch>& touches, int fingerId) {
    for (Touch& t : touches) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) {
            return &t;
        }
    }
    return nullptr;
}
} // namespace

void InputState::touchDown(int fingerId, Vec2 position) {
    // A repeated down for a finger already on the screen only corrects its position; it starts no
    // second touch.
    if (Touch* existing = findTouch(touches, fingerId)) {
        existing->position = position;
        return;
    }
    touches.push_back({fingerId, position, {}, TouchPhase::Began});
    lastEventPosition = position;
}

// Finds or creates the finger's single record, so later events overwrite earlier ones and only the
// final place survives. The reference is good until the next record is added.
InputState::HeldBack& InputState::heldBack(int fingerId) {
    for (HeldBack& held : heldBack_) {
        if (held.fingerId == fingerId) {
            return held;
        }
    }
    return heldBack_.emplace_back(HeldBack{fingerId, {}, false});
}

void InputState::touchMove(int fingerId, Vec2 position) {
    Touch* touch = findTouch(touches, fingerId);
    if (!touch) {
        return;
    }
    if (touch->phase == TouchPhase::Began) {
        heldBack(fingerId).position = position;
        return;
    }
    // Deltas add up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
    touch->deltaPosition = touch->deltaPosition + (position - touch->position);
    touch->position = position;
    touch->phase = TouchPhase::Moved;
    lastEventPosition = position;
}

void InputState::touchUp(int fingerId, Vec2 position) {
    Touch* touch = findTouch(touches, fingerId);
    if (!touch) {
        return;
    }
    if (touch->phase == TouchPhase::Began) {
        HeldBack& held = heldBack(fingerId);
        held.position = position;
        held.lifted = true;
        return;
    }
    touch->deltaPosition = touch->deltaPosition + (position - touch->position);
    touch->position = position;
    touch->phase = TouchPhase::Ended;
    lastEventPosition = position;
}

void InputState::mouseDown(MouseButton button, Vec2 position) {
    mousePosition = position;
    mouseHeld[static_cast<int>(button)] = true;
    mouseDownThisFrame[static_cast<int>(button)] = true;
    lastEventPosition = position;
}

void InputState::mouseUp(MouseButton button, Vec2 position) {
    mousePosition = position;
    mouseHeld[static_cast<int>(button)] = false;
    mouseUpThisFrame[static_cast<int>(button)] = true;
    lastEventPosition = position;
}

void InputState::mouseMove(Vec2 position) {
    mousePosition = position;
    lastEventPosition = position;
}

void InputState::keyDownEvent(const std::string& key) {
    // Key repeats arrive while the key is already in the set, so the insert fails and they don't
    // count as new presses.
    if (keysHeld.insert(key).second) {
        keysDownThisFrame.insert(key);
    }
}

void InputState::keyUpEvent(const std::string& key) {
    // keysDownThisFrame is left alone, so a key pressed and released within one frame is still
    // seen as pressed.
    keysHeld.erase(key);
}

void InputState::releaseEverythingHeld() {
    // Every finger ends now, one the game has not seen yet too: the window or page is going.
    heldBack_.clear();
    for (Touch& touch : touches) {
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
            touch.phase = TouchPhase::Ended;
            lastEventPosition = touch.position;
        }
    }
    for (int b = 0; b < 3; ++b) {
        if (mouseHeld[b]) {
            mouseUp(static_cast<MouseButton>(b), mousePosition);
        }
    }
    // Iterates over a copy because keyUpEvent erases from keysHeld.
    for (const std::string& key : std::set<std::string>(keysHeld)) {
        keyUpEvent(key);
    }
}

void InputState::endFrame() {
    // This must come before the replay below, or lifts that become Ended there would be erased
    // before the game saw them.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const HeldBack& held : heldBack_) {
        Touch* touch = findTouch(touches, held.fingerId);
        if (!touch || (!held.lifted && touch->position == held.position)) {
            continue;
        }
        // A finger down at x 10 and lifted at x 60 in one frame shows next as Ended at 60 with
        // delta 50; the following endFrame removes it.
        touch->deltaPosition = held.position - touch->position;
        touch->position = held.position;
        touch->phase = held.lifted ? TouchPhase::Ended : TouchPhase::Moved;
        lastEventPosition = held.position;
    }
    heldBack_.clear();
    std::fill(std::begin(mouseDownThisFrame), std::end(mouseDownThisFrame), false);
    std::fill(std::begin(mouseUpThisFrame), std::end(mouseUpThisFrame), false);
    keysDownThisFrame.clear();
}

} // namespace engine
