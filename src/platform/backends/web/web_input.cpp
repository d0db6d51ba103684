/*
 * Translates browser events into calls on the shared InputState. The static callbacks get the
 * WebInput back through their user-data pointer, turn positions into game pixels with the current
 * CanvasMetrics, and pass touches and the left mouse button through the same three finger
 * functions. Those keep a map from browser identifiers to small game ids. Some releases are not
 * applied at once but queued, and beginFrame() applies them, so it has to be called regularly for
 * such fingers and keys to come up.
 */
#include "platform/backends/web/web_input.hpp"

#include "platform/input/finger_numbers.hpp"
#include "platform/input/input_state.hpp"

#include <cstring>

namespace engine::web {

namespace {

// The mouse's place among the browser's touch identifiers, which are never negative.
constexpr long kMouseFinger = -1;

// Browser numbering puts the middle button at 1 and the right at 2. For other buttons `out` is
// left as it was, so callers must check the result first.
bool mouseButton(unsigned short browserButton, MouseButton& out) {
    switch (browserButton) {
    case 0:
        out = MouseButton::Left;
        return true;
    case 1:
        out = MouseButton::Middle;
        return true;
    case 2:
        out = MouseButton::Right;
        return true;
    default:
        return false;
    }
}

} // namespace

// Scales by drawing-buffer pixels per CSS pixel and flips y, because the browser counts down from
// the top. With a 640x360 CSS box at left 10, top 0 and a 1280x720 buffer, client (110, 20) gives
// x = (110 - 10) * 2 = 200 and y = 720 - 20 * 2 = 680. A box with no width or height uses scale 1
// instead of dividing by zero. Points outside the canvas are not clamped, so results can be
// negative or exceed the buffer.
Vec2 CanvasMetrics::toGame(double clientX, double clientY) const {
    double sx = cssWidth > 0 ? pixelWidth / cssWidth : 1.0;
    double sy = cssHeight > 0 ? pixelHeight / cssHeight : 1.0;
    return {static_cast<float>((clientX - cssLeft) * sx),
            static_cast<float>(pixelHeight - (clientY - cssTop) * sy)};
}

std::string keyName(const char* browserKey) {
    static const std::map<std::string, std::string> renamed = {
        {"Escape", "Escape"},    {"BrowserBack", "Back"}, {"GoBack", "Back"}, {" ", "Space"},
        {"ArrowLeft", "Left"},   {"ArrowRight", "Right"}, {"ArrowUp", "Up"},  {"ArrowDown", "Down"},
        {"ContextMenu", "Menu"}, {"BrowserHome", "Home"}, {"Enter", "Return"}};
    std::string key = browserKey;
    // The table goes first, so " " becomes "Space" before the single-character rule sees it. After
    // that "a" becomes "A", while "7" and "Shift" pass unchanged.
    if (auto found = renamed.find(key); found != renamed.end()) {
        return found->second;
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
        key[0] = static_cast<char>(key[0] - 'a' + 'A');
    }
    return key;
}

// Each registration hands the browser a raw `this`, so the object must stay at one address until
// the destructor removes them.
WebInput::WebInput(const char* canvasSelector, const CanvasMetrics& metrics, InputState& input)
    : canvas_(canvasSelector), metrics_(metrics), input_(input) {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback_on_thread(c, this, true, &WebInput::onTouch, kOnMainThread);
    emscripten_set_touchmove_callback_on_thread(c, this, true, &WebInput::onTouch, kOnMainThread);
    emscripten_set_touchend_callback_on_thread(c, this, true, &WebInput::onTouch, kOnMainThread);
    emscripten_set_touchcancel_callback_on_thread(c, this, true, &WebInput::onTouch, kOnMainThread);
    emscripten_set_mousedown_callback_on_thread(c, this, true, &WebInput::onMouse, kOnMainThread);
    // Moves and releases are followed on the whole window, so a drag that leaves the canvas
    // still ends.
    emscripten_set_mousemove_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                                &WebInput::onMouse, kOnMainThread);
    emscripten_set_mouseup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                              &WebInput::onMouse, kOnMainThread);
    emscripten_set_keydown_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                              &WebInput::onKey, kOnMainThread);
    emscripten_set_keyup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                            &WebInput::onKey, kOnMainThread);
    emscripten_set_deviceorientation_callback_on_thread(this, true, &WebInput::onOrientation,
                                                        kOnMainThread);
}

// A null callback removes the handler for that target and event. The targets must match those of
// the constructor, or a handler would keep pointing at a destroyed object.
WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback_on_thread(c, nullptr, true, nullptr, kOnMainThread);
    emscripten_set_touchmove_callback_on_thread(c, nullptr, true, nullptr, kOnMainThread);
    emscripten_set_touchend_callback_on_thread(c, nullptr, true, nullptr, kOnMainThread);
    emscripten_set_touchcancel_callback_on_thread(c, nullptr, true, nullptr, kOnMainThread);
    emscripten_set_mousedown_callback_on_thread(c, nullptr, true, nullptr, kOnMainThread);
    emscripten_set_mousemove_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                                nullptr, kOnMainThread);
    emscripten_set_mouseup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                              nullptr, kOnMainThread);
    emscripten_set_keydown_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                              nullptr, kOnMainThread);
    emscripten_set_keyup_callback_on_thread(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr,
                                            kOnMainThread);
    emscripten_set_deviceorientation_callback_on_thread(nullptr, true, nullptr, kOnMainThread);
}

void WebInput::beginFrame() {
    for (const auto& [id, at] : heldBackUps_) {
        input_.touchUp(id, at);
    }
    heldBackUps_.clear();
    for (const std::string& key : keysToRelease_) {
        input_.keyUpEvent(key);
    }
    keysToRelease_.clear();
}

void WebInput::fingerDown(long key, Vec2 at) {
    if (fingers_.count(key)) {
        return; // a second down for the same finger: the first one stands
    }
    // Numbers with a held-back lift are passed too: they have left fingers_ but are still down in
    // the input state.
    int id = freeFingerNumber(fingers_, heldBackUps_);
    fingers_[key] = id;
    input_.touchDown(id, at);
}

// Unknown keys are ignored, which covers mouse moves with no left button down and fingers already
// dropped by releaseAll().
void WebInput::fingerMove(long key, Vec2 at) {
    if (auto found = fingers_.find(key); found != fingers_.end()) {
        input_.touchMove(found->second, at);
    }
}

void WebInput::fingerUp(long key, Vec2 at) {
    auto found = fingers_.find(key);
    if (found == fingers_.end()) {
        return;
    }
    int id = found->second;
    // The browser identifier is free again from here, even if the lift itself is held back, so a
    // quick second tap can register under a new number.
    fingers_.erase(found);
    bool beganThisFrame = false;
    for (const Touch& touch : input_.touches) {
        beganThisFrame |= touch.fingerId == id && touch.phase == TouchPhase::Began;
    }
    // For a tap whose down and up both come before the touch leaves its Began phase, the end
    // position is recorded as a move and the lift waits for beginFrame().
    if (beganThisFrame) {
        input_.touchMove(id, at);
        heldBackUps_.emplace_back(id, at);
    } else {
        input_.touchUp(id, at);
    }
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& in = *static_cast<WebInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        // An event also lists fingers that are still down but did not cause it. Without this
        // check, one finger's touchend would lift the others as well.
        if (!point.isChanged) {
            continue;
        }
        Vec2 at = in.metrics_.toGame(point.clientX, point.clientY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            in.fingerDown(point.identifier, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            in.fingerMove(point.identifier, at);
            break;
        // Touchend and touchcancel both land here, so a touch the system takes away is lifted like
        // any other.
        default:
            in.fingerUp(point.identifier, at);
            break;
        }
    }
    // Handled: the browser neither scrolls, zooms nor sends the mouse events it would copy.
    return EM_TRUE;
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& in = *static_cast<WebInput*>(self);
    Vec2 at = in.metrics_.toGame(event->clientX, event->clientY);
    MouseButton button{};
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (!mouseButton(event->button, button)) {
            return EM_FALSE;
        }
        in.input_.mouseDown(button, at);
        if (button == MouseButton::Left) {
            in.fingerDown(kMouseFinger, at);
        }
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Releases are heard on the whole window, so one may belong to a press made outside the
        // canvas. Only a button the input state holds as down is released here.
        if (!mouseButton(event->button, button) || !in.input_.mouseButton(button)) {
            return EM_FALSE;
        }
        in.input_.mouseUp(button, at);
        if (button == MouseButton::Left) {
            in.fingerUp(kMouseFinger, at);
        }
        return EM_TRUE;
    // The mouse position is updated with or without a button down, while the finger moves only
    // during a left drag. Returning false leaves the move to the rest of the page.
    default:
        in.input_.mouseMove(at);
        in.fingerMove(kMouseFinger, at);
        return EM_FALSE;
    }
}

EM_BOOL WebInput::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& in = *static_cast<WebInput*>(self);
    std::string key = keyName(event->key);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Auto-repeat keydowns are not passed on, so holding a key counts as one press.
        if (!event->repeat) {
            in.input_.keyDownEvent(key);
        }
    } else {
        in.input_.keyUpEvent(key);
    }
    // The browser keeps its own keys (reload, zoom, developer tools); the game takes the rest.
    return key == "Escape" || key == "Space" || key == "Back";
}

// The press is applied now and the release is queued for the next beginFrame(), so the key is not
// pressed and released within the same call.
void WebInput::tapKey(const std::string& key) {
    input_.keyDownEvent(key);
    keysToRelease_.push_back(key);
}

void WebInput::releaseAll() {
    // Queued lifts and key releases go out first, so none is left to be applied later to a finger
    // or key pressed anew.
    beginFrame();
    input_.releaseEverythingHeld();
    // A leftover entry would make fingerDown() ignore the next press with the same identifier,
    // which for the mouse is always the same one.
    fingers_.clear();
}

EM_BOOL WebInput::onOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* self) {
    auto& input = static_cast<WebInput*>(self)->input_;
    // A reading that fails validation is dropped and the last valid one stays in place.
    if (auto reading = validOrientation(event->alpha, event->beta, event->gamma)) {
        input.orientation = reading;
    }
    return EM_FALSE;
}

} // namespace engine::web
