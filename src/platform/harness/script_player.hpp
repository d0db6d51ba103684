#pragma once

#include "platform/harness/input_script.hpp"

#include <string>
#include <vector>

namespace engine {

class Runtime;

// Plays an input script into a running engine: before each frame, the application hands it the
// game time that frame will reach, and every event due by then is applied (taps release and
// drags move in the frames after). A failed `expect` or a command whose target is missing does
// not stop the run: it is recorded, logged as a warning, and makes the run fail at the end.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script);

    void beforeFrame(Runtime& runtime, double frameTime);
    // Records the events that the run ended before reaching: an `expect` never checked is a
    // failure, not a pass. Call once after the last frame.
    void finish(double endTime);

    // Every event applied and every gesture released.
    bool done() const { return next_ == script_.events.size() && gestures_.empty(); }
    // The game time of the last event, or 0 for an empty script.
    double lastEventTime() const;
    const std::vector<std::string>& failures() const { return failures_; }

private:
    // A scripted finger on the screen: a tap (released in the next frame) or a drag.
    struct Gesture {
        int fingerId = 0;
        Vec2 from, to;
        double startTime = 0;
        double seconds = 0;
        bool isTap = false;
        bool arrived = false;
    };

    void advanceGestures(Runtime& runtime, double frameTime);
    void apply(Runtime& runtime, const ScriptEvent& event, double frameTime);
    void startTap(Runtime& runtime, Vec2 at, double frameTime);
    void checkExpectation(Runtime& runtime, const ScriptEvent& event, const ExpectEvent& expect);
    int freeFingerId(const InputState& input) const;
    void fail(const ScriptEvent& event, const std::string& reason);

    InputScript script_;
    std::size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::vector<std::string> failures_;
};

} // namespace engine
