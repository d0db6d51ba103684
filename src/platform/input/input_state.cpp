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
    touch->deltaPosition = touch->deltaPosition + (position - touch->position);
    touch->position = position;
    // A touch that began this frame stays "began" until the game has seen it.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
    lastEventPosition = position;
}

void InputState::touchUp(int fingerId, Vec2 position) {
    Touch* touch = findTouch(touches, fingerId);
    if (!touch) {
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
    std::fill(std::begin(mouseDownThisFrame), std::end(mouseDownThisFrame), false);
    std::fill(std::begin(mouseUpThisFrame), std::end(mouseUpThisFrame), false);
    keysDownThisFrame.clear();
}

} // namespace engine
