#pragma once

#include <optional>
#include <string>

namespace engine {

class Runtime;

// Where a desktop window stands and how large it is, in screen coordinates, while not full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The host the game runs on: a window with a GPU and a sound device, or nothing at all
// (headless). The application drives it around every frame:
//   attach → loop { beginFrame → (scripted input) → runtime.runFrame(frameStep()) → endFrame }
class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string platformName() const = 0;
    // Connects the backend's services (URL opening, screen size, clocks) to the runtime, before
    // the first scene loads.
    virtual void attach(Runtime& runtime) = 0;
    // Gathers the input for the coming frame into runtime.input(); false when the player closed
    // the window (or the platform asked the game to end).
    virtual bool beginFrame(Runtime& runtime) = 0;
    // The length of the coming frame in seconds of game time.
    virtual float frameStep() = 0;
    // Draws and presents the frame and brings the sound device up to date.
    virtual void endFrame(Runtime& runtime) = 0;
    // Saves the frame drawn last as a PNG; false when this backend draws nothing.
    virtual bool saveScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // The window's place as the player left it, to be given back at the next start; nothing for
    // a backend without a window.
    virtual std::optional<WindowPlace> windowPlace() const { return std::nullopt; }
    // Moves and sizes the window to a place kept from an earlier run (kept on the screen).
    virtual void restoreWindowPlace(const WindowPlace& place) { (void)place; }
};

} // namespace engine
