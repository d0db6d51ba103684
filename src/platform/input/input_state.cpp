#include "platform/input/input_state.hpp"

#include <algorithm>

namespace engine {

namespace {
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
    if (Touch* existing = findTouch(touches, fingerId)) {
        existing->position = position;
        return;
    }
    touches.push_back({fingerId, position, {}, TouchPhase::Began});
    lastEventPosition = position;
}

void InputState::touchMove(int fingerId, Vec2 position) {
    Touch* touch = findTouch(touches, fingerId);
    if (!touch) {
        return;
    }
    if (touch->phase == TouchPhase::Began) {
        // The game has not seen this finger yet: it stays where it came down until next frame.
        auto held = std::find_if(movesBeforeSeen_.begin(), movesBeforeSeen_.end(),
                                 [&](const auto& move) { return move.first == fingerId; });
        if (held != movesBeforeSeen_.end()) {
            held->second = position;
        } else {
            movesBeforeSeen_.emplace_back(fingerId, position);
        }
        return;
    }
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
    // A lift in the frame the finger began ends it where it lifted; a held move is overtaken.
    std::erase_if(movesBeforeSeen_, [&](const auto& move) { return move.first == fingerId; });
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
    if (keysHeld.insert(key).second) {
        keysDownThisFrame.insert(key);
    }
}

void InputState::keyUpEvent(const std::string& key) {
    keysHeld.erase(key);
}

void InputState::releaseEverythingHeld() {
    for (const Touch& touch : std::vector<Touch>(touches)) {
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
            touchUp(touch.fingerId, touch.position);
        }
    }
    for (int b = 0; b < 3; ++b) {
        if (mouseHeld[b]) {
            mouseUp(static_cast<MouseButton>(b), mousePosition);
        }
    }
    for (const std::string& key : std::set<std::string>(keysHeld)) {
        keyUpEvent(key);
    }
}

void InputState::endFrame() {
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const auto& [fingerId, position] : movesBeforeSeen_) {
        Touch* touch = findTouch(touches, fingerId);
        if (touch && touch->position != position) {
            touch->deltaPosition = position - touch->position;
            touch->position = position;
            touch->phase = TouchPhase::Moved;
            lastEventPosition = position;
        }
    }
    movesBeforeSeen_.clear();
    std::fill(std::begin(mouseDownThisFrame), std::end(mouseDownThisFrame), false);
    std::fill(std::begin(mouseUpThisFrame), std::end(mouseUpThisFrame), false);
    keysDownThisFrame.clear();
}

} // namespace engine
