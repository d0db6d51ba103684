/*
 * Logs how long after loading each start-up step is reached, until the first frame closes the
 * trace.
 */
#include "platform/backends/desktop/startup_trace.hpp"

#include "platform/log.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>

namespace engine::desktop {

namespace {

// Set while the program is loaded, before main() runs.
const std::chrono::steady_clock::time_point kLoaded = std::chrono::steady_clock::now();
// Atomic, so steps may be reported from more than one thread.
std::atomic<bool> done{false};

} // namespace

void startupStep(std::string_view step) {
    if (done) {
        return;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded)
            .count();
    Log::info("Start-up: " + std::string(step) + " at " +
              std::to_string(static_cast<long>(std::lround(ms))) + " ms");
}

// The last step is logged before the flag is set; the other way round it would be dropped.
void startupDone() {
    startupStep("first frame on the screen");
    done = true;
}

} // namespace engine::desktop
