#pragma once

namespace app {

// Parses the command line, picks a backend and runs the game; returns the process exit code.
int runGame(int argc, char** argv);

} // namespace app
