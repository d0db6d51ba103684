#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::desktop {

// Frame timings for the benchmarks: set AFTERHOURS_FRAME_STATS=FILE and the window backend
// writes, when it closes, one JSON object with the wall-clock moment the first frame was on the
// screen, the count, mean and worst of the frame times (each frame's work up to its swap, with
// the wait for the GPU to be done with the frame before the last: see frames_in_flight.hpp)
// and the peak resident memory. With AFTERHOURS_FRAME_LOG=1 as well it adds one entry per frame
// to the lists `endMs` (presented, ms since the first frame), `workMs` (frame start to
// presented), `logicMs` (frame start to the end of the game's frame), `uploadMs` (the pictures
// put on the GPU after the frame was shown), `gameTime` (s), `dark` (1: the frame showed only
// black), `hidden` (1: the world was covered), `reduced` (1: a picture was drawn below its size,
// from a copy held small or a preview), `residentKb` and `textureKb` (the pictures' textures),
// and `scenes`: [frame, name] where the active scene changed. Nothing is measured without the
// variable.
class FrameStats {
public:
    // nullptr unless the variable names a file.
    static std::unique_ptr<FrameStats> fromEnvironment();
    ~FrameStats();

    void frameStarted();
    void logicFinished();
    struct Shown {
        bool dark = false;
        bool worldHidden = false;
        bool reduced = false;
    };
    void framePresented(double gameTime, const std::string& scene, Shown shown);
    // After the frame's uploads: how long they took and the bytes of textures resident.
    void uploadsFinished(std::size_t textureBytes);

private:
    FrameStats(std::string path, bool perFrame) : path_(std::move(path)), perFrame_(perFrame) {}

    using Clock = std::chrono::steady_clock;
    std::string path_;
    bool perFrame_ = false;
    Clock::time_point frameStart_;
    Clock::time_point logicEnd_;
    Clock::time_point presented_;
    Clock::time_point firstPresented_;
    std::int64_t firstFrameEpochNs_ = 0;
    std::uint64_t frames_ = 0;
    double totalMs_ = 0;
    double worstMs_ = 0;
    std::vector<double> endMs_, workMs_, logicMs_, uploadMs_, gameTime_;
    std::vector<long> residentKb_, textureKb_;
    std::vector<int> dark_, hidden_, reduced_;
    std::vector<std::pair<std::uint64_t, std::string>> scenes_;
};

} // namespace engine::desktop
