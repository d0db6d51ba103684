#pragma once

#include "platform/backends/backend.hpp"
#include "platform/backends/desktop/desktop_backend.hpp"

#include <memory>
#include <string>
#include <vector>

namespace app {

// Opens a window backend, or returns nullptr when none can be opened. main() passes the desktop
// backend's factory when the build has one, and nullptr when it has not.
using WindowBackendFactory = std::unique_ptr<engine::Backend> (*)(const engine::DesktopOptions&);

// Parses the command line, picks a backend and runs the game; returns the process exit code:
// 0 done, 1 the run failed, 2 bad arguments or a bad input script.
int runGame(int argc, char** argv, WindowBackendFactory windowBackend);
int runGame(const std::vector<std::string>& arguments, WindowBackendFactory windowBackend);

} // namespace app
