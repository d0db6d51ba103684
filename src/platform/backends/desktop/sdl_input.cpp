/*
 * Turns SDL events into calls on InputState, with positions in pixels counted up from the
 * bottom-left. Each SDL finger gets a number of its own that lasts until it lifts. A touch that
 * begins and ends within one frame has its end kept in heldBackUps_ and delivered by the next
 * beginFrame(), so that the game sees it down for a frame. beginFrame() therefore has to run
 * before the new frame's events are handled.
 */
#include "platform/backends/desktop/sdl_input.hpp"

#include "platform/input/finger_numbers.hpp"
#include "platform/input/input_state.hpp"

#include <vector>

namespace engine::desktop {

namespace {

// With 1000 by 500 pixels, a finger at (0.25, 0.2) lands at (250, 400).
Vec2 fingerPixels(const SDL_TouchFingerEvent& finger, const WindowMetrics& window) {
    // Normalised 0..1 from the top-left; the game counts pixels up from the bottom-left.
    return {finger.x * static_cast<float>(window.pixelWidth),
            (1.0f - finger.y) * static_cast<float>(window.pixelHeight)};
}

// SDL reports the mouse in window units, which can be larger than pixels on a dense display. With
// a window of 800 by 600 and 1600 by 1200 pixels, (100, 50) becomes (200, 1100). A window size of
// zero is scaled by 1 to avoid dividing by it.
Vec2 mousePixels(int x, int y, const WindowMetrics& window) {
    float sx = window.windowWidth > 0
                   ? static_cast<float>(window.pixelWidth) / static_cast<float>(window.windowWidth)
                   : 1.0f;
    float sy = window.windowHeight > 0 ? static_cast<float>(window.pixelHeight) /
                                             static_cast<float>(window.windowHeight)
                                       : 1.0f;
    return {static_cast<float>(x) * sx,
            static_cast<float>(window.pixelHeight) - static_cast<float>(y) * sy};
}

bool mouseButton(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

} // namespace

// The keys listed here get fixed names by their scancode, and both menu keys share one. Others
// take the name of the symbol in the current layout, or that of the physical key when the symbol
// has none.
std::string keyName(const SDL_Keysym& key) {
    switch (key.scancode) {
    case SDL_SCANCODE_ESCAPE:
        return "Escape";
    case SDL_SCANCODE_AC_BACK:
        return "Back";
    case SDL_SCANCODE_AC_HOME:
        return "Home";
    case SDL_SCANCODE_MENU:
    case SDL_SCANCODE_APPLICATION:
        return "Menu";
    default:
        break;
    }
    const char* name = SDL_GetKeyName(key.sym);
    if (name && *name) {
        return name;
    }
    return SDL_GetScancodeName(key.scancode);
}

void SdlInput::beginFrame(InputState& input) {
    for (const auto& [id, at] : heldBackUps_) {
        input.touchUp(id, at);
    }
    heldBackUps_.clear();
}

// The key is the pair, because a finger id means something only within its touch device. Without
// `create`, an unknown finger gives -1 and handle() drops its event.
int SdlInput::fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto key = std::make_pair(touch, finger);
    if (auto found = fingers_.find(key); found != fingers_.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    // The held-back ups are passed along because their numbers are still in use: given to a new
    // finger, such a number would have its touch ended by the old one's late up.
    int id = freeFingerNumber(fingers_, heldBackUps_);
    fingers_[key] = id;
    return id;
}

void SdlInput::forgetFinger(SDL_TouchID touch, SDL_FingerID finger) {
    fingers_.erase(std::make_pair(touch, finger));
}

bool SdlInput::handle(const SDL_Event& event, InputState& input, const WindowMetrics& window) {
    switch (event.type) {
    case SDL_FINGERDOWN: {
        int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, true);
        input.touchDown(id, fingerPixels(event.tfinger, window));
        return true;
    }
    case SDL_FINGERMOTION: {
        int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, false);
        if (id >= 0) {
            input.touchMove(id, fingerPixels(event.tfinger, window));
        }
        return true;
    }
    case SDL_FINGERUP: {
        int id = fingerIdFor(event.tfinger.touchId, event.tfinger.fingerId, false);
        if (id >= 0) {
            Vec2 at = fingerPixels(event.tfinger, window);
            bool beganThisFrame = false;
            for (const Touch& touch : input.touches) {
                beganThisFrame |= touch.fingerId == id && touch.phase == TouchPhase::Began;
            }
            if (beganThisFrame) {
                // The last position is passed on now, only the up itself waits.
                input.touchMove(id, at);
                heldBackUps_.emplace_back(id, at);
            } else {
                input.touchUp(id, at);
            }
            // Forgotten even when the up is held back, so the next press with the same SDL id
            // counts as a new finger.
            forgetFinger(event.tfinger.touchId, event.tfinger.fingerId);
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button{};
        if (!mouseButton(event.button.button, button)) {
            return false;
        }
        Vec2 at = mousePixels(event.button.x, event.button.y, window);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            input.mouseDown(button, at);
        } else {
            input.mouseUp(button, at);
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        input.mouseMove(mousePixels(event.motion.x, event.motion.y, window));
        return true;
    case SDL_KEYDOWN:
        // The system's repeats of a held key are consumed but not passed on, so one press gives
        // one key down.
        if (!event.key.repeat) {
            input.keyDownEvent(keyName(event.key.keysym));
        }
        return true;
    case SDL_KEYUP:
        input.keyUpEvent(keyName(event.key.keysym));
        return true;
    default:
        return false;
    }
}

// Held-back ups go out first, so none is left to arrive in a later frame. With fingers_ cleared, a
// finger still on the screen is ignored until it is pressed anew.
void SdlInput::releaseAll(InputState& input) {
    beginFrame(input);
    input.releaseEverythingHeld();
    fingers_.clear();
}

} // namespace engine::desktop
