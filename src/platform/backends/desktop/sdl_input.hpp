#pragma once

#include "platform/math.hpp"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
struct InputState;
}

namespace engine::desktop {

// The window's size in its own units (where mouse events are) and in pixels (where drawing and
// the game's coordinates are); they differ on high-density screens.
struct WindowMetrics {
    int windowWidth = 1280;
    int windowHeight = 720;
    int pixelWidth = 1280;
    int pixelHeight = 720;
};

// The name the game's input state uses for a key: "Escape", "Back" (the Android back button and
// a desktop's Back key), "Home", "Menu", and SDL's key names for the rest ("A", "Space", "Left").
std::string keyName(const SDL_Keysym& key);

// Turns SDL's input events into the engine's input state: fingers (and the mouse, which SDL
// also reports as a finger) become touches with pixel positions, origin bottom-left; the mouse
// stays readable as a mouse; keys are held by name.
class SdlInput {
public:
    // Applies what was held back from the last frame; call before the frame's events.
    void beginFrame(InputState& input);
    // Returns true when it used the event.
    bool handle(const SDL_Event& event, InputState& input, const WindowMetrics& window);
    // Lifts every finger and key, e.g. when the window loses focus mid-drag.
    void releaseAll(InputState& input);

private:
    int fingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void forgetFinger(SDL_TouchID touch, SDL_FingerID finger);

    // SDL's finger ids are large and device-scoped; the game sees small ids from 0, reused.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    // A finger lifted in the frame it went down is lifted in the next one, so that the game
    // sees every touch begin (a quick click on a slow frame would vanish otherwise).
    std::vector<std::pair<int, Vec2>> heldBackUps_;
};

} // namespace engine::desktop
