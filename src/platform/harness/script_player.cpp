/*
 * Feeds a parsed script into the runtime's InputState frame by frame and gathers what went wrong
 * as text. Each beforeFrame call first moves on the fingers already down, then applies the events
 * that have come due, which may press new fingers, turn the camera or check the state dump.
 * Fingers in progress live in gestures_ between calls, and next_ marks the first event not yet
 * applied. Failures with a script target or an expectation end in fail(), which lets the run go
 * on. finish() accounts for the events left over after the last frame.
 */
#include "platform/harness/script_player.hpp"

#include "platform/harness/scene_probe.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// Times compare with a little slack so that a frame step summed in floats still meets an event
// written in round seconds.
constexpr double kTimeSlack = 1e-6;

// Joins one lambda per event type into a single visitor for std::visit. An alternative added to
// ScriptAction without a lambda of its own stops compiling in apply().
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

std::string seconds(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", time);
    return text;
}

// Does not clamp t; the drag code passes only progress below 1 and uses the exact end point
// otherwise.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}

// Lists top-level keys only, so a failed dotted key such as "view.yaw" is answered with "view" and
// its siblings, not with what lies inside them.
std::string keysOf(const nlohmann::json& dump) {
    std::string keys;
    for (const auto& [key, value] : dump.items()) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    return keys.empty() ? "none" : keys;
}

} // namespace

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {}

// Relies on the events being in time order. A tap or drag begun by the last event is still down at
// this time, so done() turns true only some frames later.
double ScriptPlayer::lastEventTime() const {
    return script_.events.empty() ? 0.0 : script_.events.back().time;
}

// Gestures advance before new events are applied: the other way round, a tap would go down and up
// in the same call and no frame would see it pressed. One long frame can apply several events, in
// script order. With the slack, an event at 1.0 still runs in a frame whose summed time is
// 0.9999999.
void ScriptPlayer::beforeFrame(Runtime& runtime, double frameTime) {
    advanceGestures(runtime, frameTime);
    while (next_ < script_.events.size() && script_.events[next_].time <= frameTime + kTimeSlack) {
        const ScriptEvent& event = script_.events[next_++];
        Log::info("Input line " + std::to_string(event.line) + " at " + seconds(frameTime) +
                  " s: " + event.text);
        apply(runtime, event, frameTime);
    }
}

void ScriptPlayer::advanceGestures(Runtime& runtime, double frameTime) {
    InputState& input = runtime.input();
    for (Gesture& gesture : gestures_) {
        // A finished drag rests one frame at its end point before it lifts, so the last move and
        // the release fall in different frames.
        if (gesture.isTap || gesture.arrived) {
            input.touchUp(gesture.fingerId, gesture.to);
            // Marks the gesture for the erase below; removing it here would upset the loop over
            // the vector.
            gesture.fingerId = -1;
            continue;
        }
        // A drag of 0.5 s begun at 1.0 is halfway at 1.25, reaches its end at 1.5 and lifts in the
        // frame after. A drag of zero seconds skips the division and arrives in the first frame
        // after its press.
        double progress =
            gesture.seconds > 0 ? (frameTime - gesture.startTime) / gesture.seconds : 1.0;
        if (progress >= 1.0 - kTimeSlack) {
            input.touchMove(gesture.fingerId, gesture.to);
            gesture.arrived = true;
        } else {
            input.touchMove(gesture.fingerId,
                            lerp(gesture.from, gesture.to, static_cast<float>(progress)));
        }
    }
    std::erase_if(gestures_, [](const Gesture& g) { return g.fingerId < 0; });
}

// Only ScriptTargetError becomes a recorded failure; any other exception leaves beforeFrame, with
// next_ already past this event.
void ScriptPlayer::apply(Runtime& runtime, const ScriptEvent& event, double frameTime) {
    InputState& input = runtime.input();
    try {
        std::visit(Overloaded{
                       [&](const TapEvent& tap) { startTap(runtime, tap.at, frameTime); },
                       [&](const DragEvent& drag) {
                           // Filled by position, so the order must match Gesture's fields; the
                           // last two are isTap and arrived. The drag's clock starts at the frame
                           // that presses it, not at the time written in the script.
                           Gesture gesture{freeFingerId(runtime.input()),
                                           drag.from,
                                           drag.to,
                                           frameTime,
                                           drag.seconds,
                                           false,
                                           false};
                           input.touchDown(gesture.fingerId, drag.from);
                           gestures_.push_back(gesture);
                       },
                       [&](const TouchEvent& touch) {
                           switch (touch.phase) {
                           case PointerPhase::Down:
                               input.touchDown(touch.fingerId, touch.at);
                               break;
                           case PointerPhase::Move:
                               input.touchMove(touch.fingerId, touch.at);
                               break;
                           case PointerPhase::Up:
                               input.touchUp(touch.fingerId, touch.at);
                               break;
                           }
                       },
                       [&](const MouseEvent& mouse) {
                           switch (mouse.phase) {
                           case PointerPhase::Down:
                               input.mouseDown(mouse.button, mouse.at);
                               break;
                           case PointerPhase::Move:
                               input.mouseMove(mouse.at);
                               break;
                           case PointerPhase::Up:
                               input.mouseUp(mouse.button, mouse.at);
                               break;
                           }
                       },
                       [&](const KeyEvent& key) {
                           if (key.down) {
                               input.keyDownEvent(key.key);
                           } else {
                               input.keyUpEvent(key.key);
                           }
                       },
                       [&](const ClickEvent& click) {
                           startTap(runtime, widgetCentre(runtime, click.name), frameTime);
                       },
                       [&](const LookAtEvent& look) { lookAtObject(runtime, look.name); },
                       [&](const TapObjectEvent& tap) {
                           // The turn comes first because the screen point depends on where the
                           // camera faces. If the point then cannot be tapped, no finger goes down
                           // but the camera stays turned.
                           lookAtObject(runtime, tap.name);
                           startTap(runtime, objectScreenPoint(runtime, tap.name), frameTime);
                       },
                       [&](const ExpectEvent& expect) { checkExpectation(runtime, event, expect); },
                   },
                   event.action);
    } catch (const ScriptTargetError& error) {
        fail(event, error.what());
    }
}

void ScriptPlayer::startTap(Runtime& runtime, Vec2 at, double frameTime) {
    Gesture tap{freeFingerId(runtime.input()), at, at, frameTime, 0, true, false};
    runtime.input().touchDown(tap.fingerId, at);
    gestures_.push_back(tap);
}

// The check sees the state before the coming frame runs, so the effects of a tap applied in this
// same call are not there yet; an expectation about them needs a later time.
void ScriptPlayer::checkExpectation(Runtime& runtime, const ScriptEvent& event,
                                    const ExpectEvent& expect) {
    nlohmann::json dump = StateDump::capture(runtime);
    const nlohmann::json* actual = findStateKey(dump, expect.key);
    if (!actual) {
        fail(event, "the state dump has no key '" + expect.key + "' (it has " + keysOf(dump) + ")");
    } else if (!expectedValueMatches(expect.value, *actual)) {
        fail(event, expect.key + " is " + actual->dump() + ", expected " + expect.value.dump());
    }
}

// Returns the lowest ID held neither by a gesture nor by a touch in the input state, which
// includes fingers pressed by the script's own touch events: with 0 and 2 taken it gives 1.
int ScriptPlayer::freeFingerId(const InputState& input) const {
    const auto& touches = input.touches;
    for (int id = 0;; ++id) {
        bool byGesture = std::any_of(gestures_.begin(), gestures_.end(),
                                     [&](const Gesture& g) { return g.fingerId == id; });
        // A touch that ended this frame still holds its ID until the frame has seen it.
        bool byTouch = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == id; });
        if (!byGesture && !byTouch) {
            return id;
        }
    }
}

// Reports the time written in the script, while the log line in beforeFrame gives the time of the
// frame that applied the event.
void ScriptPlayer::fail(const ScriptEvent& event, const std::string& reason) {
    std::string message = script_.file + ":" + std::to_string(event.line) + ": " + event.text +
                          " (at " + seconds(event.time) + " s) failed: " + reason;
    Log::warning("Input failure: " + message);
    failures_.push_back(std::move(message));
}

// Moves next_ to the end, so a second call would add nothing. Fingers still down are not lifted
// here.
void ScriptPlayer::finish(double endTime) {
    for (; next_ < script_.events.size(); ++next_) {
        const ScriptEvent& event = script_.events[next_];
        if (std::holds_alternative<ExpectEvent>(event.action)) {
            fail(event, "the run ended at " + seconds(endTime) + " s, before this check");
        } else {
            Log::warning("Input line " + std::to_string(event.line) +
                         " never ran: the run ended at " + seconds(endTime) + " s");
        }
    }
}

} // namespace engine
