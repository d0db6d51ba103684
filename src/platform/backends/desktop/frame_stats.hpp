#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::desktop {

// Frame timings for the benchmark: set AFTERHOURS_FRAME_STATS=FILE and the window backend
// writes, when it closes, one JSON object with the wall-clock moment the first frame was on the
// screen, the count, mean and worst of the frame times (each frame's work, finished on the GPU)
// and the peak resident memory. Nothing is measured without the variable.
class FrameStats {
public:
    // nullptr unless the variable names a file.
    static std::unique_ptr<FrameStats> fromEnvironment();
    ~FrameStats();

    void frameStarted();
    void framePresented();

private:
    explicit FrameStats(std::string path) : path_(std::move(path)) {}

    std::string path_;
    std::chrono::steady_clock::time_point frameStart_;
    std::int64_t firstFrameEpochNs_ = 0;
    std::uint64_t frames_ = 0;
    double totalMs_ = 0;
    double worstMs_ = 0;
};

} // namespace engine::desktop
