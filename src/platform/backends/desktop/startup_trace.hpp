#pragma once

#include <string_view>

namespace engine::desktop {

// Start-up in the log: an info line "Start-up: STEP at N ms" for each step until the first
// frame is on the screen, N counted from when the program was loaded, so that a slow start
// shows where its time went. Steps after the first frame are not said.
void startupStep(std::string_view step);
// The first frame is on the screen: said as a step, and no step is said after it.
void startupDone();

} // namespace engine::desktop
