#include "platform/backends/desktop/frame_stats.hpp"

#include "platform/log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace engine::desktop {

namespace {

// The high-water mark of resident memory in kilobytes, 0 where the system does not say.
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

} // namespace

std::unique_ptr<FrameStats> FrameStats::fromEnvironment() {
    const char* path = std::getenv("AFTERHOURS_FRAME_STATS");
    if (!path || !*path) {
        return nullptr;
    }
    return std::unique_ptr<FrameStats>(new FrameStats(path));
}

void FrameStats::frameStarted() {
    frameStart_ = std::chrono::steady_clock::now();
}

void FrameStats::framePresented() {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
            .count();
    if (frames_ == 0) {
        firstFrameEpochNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    } else {
        // The first frame carries the start-up uploads; it is reported on its own.
        totalMs_ += ms;
        worstMs_ = std::max(worstMs_, ms);
    }
    ++frames_;
}

FrameStats::~FrameStats() {
    std::uint64_t timed = frames_ > 1 ? frames_ - 1 : 0;
    nlohmann::json stats{{"firstFrameEpochNs", firstFrameEpochNs_},
                         {"frames", frames_},
                         {"meanFrameMs", timed ? totalMs_ / static_cast<double>(timed) : 0.0},
                         {"worstFrameMs", worstMs_},
                         {"peakResidentKb", peakResidentKb()}};
    std::ofstream out(path_);
    out << stats.dump() << '\n';
    if (!out) {
        Log::warning("Frame statistics not written to " + path_);
    }
}

} // namespace engine::desktop
