#pragma once

#include "platform/backends/backend.hpp"
#include "platform/backends/desktop/desktop_backend.hpp"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

// Opens a window backend, or returns nullptr when none can be opened. main() passes the desktop
// backend's factory when the build has one, and nullptr when it has not.
using WindowBackendFactory = std::unique_ptr<engine::Backend> (*)(const engine::DesktopOptions&);

// Parses the command line, picks a backend and runs the game; returns the process exit code:
// 0 done, 1 the run failed, 2 bad arguments or a bad input script.
int runGame(int argc, char** argv, WindowBackendFactory windowBackend);
int runGame(const std::vector<std::string>& arguments, WindowBackendFactory windowBackend);

// A game set up to be played a frame at a time by a host that owns the loop (a browser's
// animation frames). Everything a run needs lives here until finish().
class SteppedGame {
public:
    virtual ~SteppedGame() = default;
    // Plays one frame; false when the run is over (then call finish once).
    virtual bool playFrame() = 0;
    // Ends the run as runGame does and returns its exit code.
    virtual int finish() = 0;
    virtual engine::Runtime& runtime() = 0;
};

// Parses the command line and loads the first scene. On bad arguments, --help or a first scene
// that did not load, returns nullptr and sets `exitCode` to what runGame would return.
std::unique_ptr<SteppedGame> startSteppedGame(const std::vector<std::string>& arguments,
                                              WindowBackendFactory windowBackend, int& exitCode);

} // namespace app
