#pragma once

#include "platform/math.hpp"

#include <emscripten/html5.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
struct InputState;
}

namespace engine::web {

// Where the browser's event callbacks run: on the page's own thread, where the game runs. The
// default of a threaded build, "the calling thread", queues them for a thread that never asks
// for its queue, so the game would hear nothing.
inline const pthread_t kOnMainThread = EM_CALLBACK_THREAD_CONTEXT_MAIN_BROWSER_THREAD;

// The canvas's place on the page in CSS pixels (where the browser puts its events) and its size
// in drawing-buffer pixels (where the game draws and counts).
struct CanvasMetrics {
    double cssLeft = 0;
    double cssTop = 0;
    double cssWidth = 1280;
    double cssHeight = 720;
    int pixelWidth = 1280;
    int pixelHeight = 720;

    // A point of the page's viewport (an event's clientX, clientY), in game pixels from the
    // canvas's bottom-left.
    Vec2 toGame(double clientX, double clientY) const;
};

// The game's name for a browser key (KeyboardEvent.key): "Escape", "Back" (the browser's own
// Back key), "Space", arrows as "Left"/"Right"/"Up"/"Down", single letters upper case, and the
// browser's name for the rest.
std::string keyName(const char* browserKey);

// Turns the browser's touch, mouse and key events on the canvas, and the device's orientation
// events, into the engine's input state.
// Every finger is a touch; the mouse of a desktop browser is one touch too (and stays readable
// as a mouse). The events arrive between animation frames and go straight into the state, which
// the next frame reads.
class WebInput {
public:
    // Listens on the canvas (touch, mouse) and the window (keys). `metrics` must outlive this.
    WebInput(const char* canvasSelector, const CanvasMetrics& metrics, InputState& input);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Applies what was held back from the last frame; call before each frame.
    void beginFrame();
    // Lifts every finger, button and key (the page went to the background mid-drag).
    void releaseAll();
    // A press and release of a key in one go (the browser's Back, which has no key event).
    void tapKey(const std::string& key);

private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onOrientation(int type, const EmscriptenDeviceOrientationEvent* event,
                                 void* self);

    void fingerDown(long key, Vec2 at);
    void fingerMove(long key, Vec2 at);
    void fingerUp(long key, Vec2 at);

    std::string canvas_;
    const CanvasMetrics& metrics_;
    InputState& input_;
    // Browser touch identifiers (and kMouseFinger) to the game's small finger ids from 0.
    std::map<long, int> fingers_;
    // A finger lifted before any frame saw it down is lifted one frame later, so that the game
    // always sees a touch begin.
    std::vector<std::pair<int, Vec2>> heldBackUps_;
    std::vector<std::string> keysToRelease_;
};

} // namespace engine::web
