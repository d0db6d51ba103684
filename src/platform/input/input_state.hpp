#pragma once

#include "platform/input/device_orientation.hpp"
#include "platform/math.hpp"

#include <set>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;      // pixels, origin bottom-left, y up
    Vec2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// What the player's fingers, mouse and keys do this frame, as the game reads them. A backend
// fills it before each frame; the frame loop ages it after the frame (ended touches go away,
// "this frame" flags clear).
struct InputState {
    int screenWidth = 1280;
    int screenHeight = 720;

    std::vector<Touch> touches;

    Vec2 mousePosition;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDownThisFrame[3] = {false, false, false};
    bool mouseUpThisFrame[3] = {false, false, false};

    std::set<std::string> keysHeld;
    std::set<std::string> keysDownThisFrame;

    // The position of the latest touch or pointer event, as the interface toolkit reports it.
    Vec2 lastEventPosition;

    // The device's latest attitude, where it has a sensor that reports one (a phone's browser);
    // it stays until the next reading.
    std::optional<DeviceOrientation> orientation;

    int touchCount() const { return static_cast<int>(touches.size()); }
    bool keyHeld(const std::string& key) const { return keysHeld.count(key) > 0; }
    bool keyDown(const std::string& key) const { return keysDownThisFrame.count(key) > 0; }
    bool mouseButton(MouseButton b) const { return mouseHeld[static_cast<int>(b)]; }
    bool mouseButtonDown(MouseButton b) const { return mouseDownThisFrame[static_cast<int>(b)]; }
    bool mouseButtonUp(MouseButton b) const { return mouseUpThisFrame[static_cast<int>(b)]; }

    // Backend side: raw events.
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    void mouseDown(MouseButton button, Vec2 position);
    void mouseUp(MouseButton button, Vec2 position);
    void mouseMove(Vec2 position);
    void keyDownEvent(const std::string& key);
    void keyUpEvent(const std::string& key);
    // Lifts every finger, button and key still down (their release will never come: the window
    // or page went away).
    void releaseEverythingHeld();

    // After a frame: drops ended touches, marks the others stationary, clears per-frame flags,
    // and hands on the moves and lifts held back from fingers that began in it.
    void endFrame();

private:
    // What a finger that began this frame did since: the game sees it come down where it
    // touched, and its move or lift from the next frame on. A swipe that began, moved and lifted
    // within one slow frame would otherwise look like a press at its end point, a tap.
    struct HeldBack {
        int fingerId = 0;
        Vec2 position;
        bool lifted = false;
    };
    HeldBack& heldBack(int fingerId);
    std::vector<HeldBack> heldBack_;
};

} // namespace engine
