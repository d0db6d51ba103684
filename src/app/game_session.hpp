#pragma once

#include "app/command_line.hpp"
#include "platform/backends/backend.hpp"
#include "platform/harness/script_player.hpp"

#include <optional>

namespace engine {
class Runtime;
}

namespace app {

// One run of the game on a chosen backend: loads the first scene, plays frames until the run's
// length, the end of its script (headless), a closed window or the game's quit, and then writes
// what the command line asked for. Returns the exit code (0, or 1 when the run failed).
class GameSession {
public:
    // `headless`: the backend is the headless one, whose run also ends with its script.
    GameSession(const CommandLine& options, engine::Backend& backend, bool headless,
                std::optional<engine::InputScript> script);

    int run(engine::Runtime& runtime);

    // The same run a frame at a time, for hosts that own the loop (a browser calls back once
    // per display frame): start, then playFrame until it says the run is over, then finish.
    // start is false when the first scene did not load.
    bool start(engine::Runtime& runtime);
    bool playFrame(engine::Runtime& runtime);
    int finish(engine::Runtime& runtime);

private:
    bool lengthReached(const engine::Runtime& runtime) const;
    void takeScreenshotIfDue(const engine::Runtime& runtime);
    void fail(const std::string& reason);
    void writeState(engine::Runtime& runtime);
    void restoreWindowPlace();
    void keepWindowPlace();

    const CommandLine& options_;
    engine::Backend& backend_;
    std::optional<engine::ScriptPlayer> script_;
    bool headless_;
    bool screenshotPending_;
    bool failed_ = false;
};

} // namespace app
