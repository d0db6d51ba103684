/*
 * Times frames and writes the totals as one JSON object when the object is destroyed. The backend
 * calls in a fixed order for each frame: frameStarted, logicFinished, framePresented,
 * uploadsFinished, and each call measures from moments the earlier ones stored. A frame that is
 * never presented, as with a minimised window, is not counted. Memory figures come from /proc, so
 * they are 0 where it is absent.
 */
#include "platform/backends/desktop/frame_stats.hpp"

#include "platform/log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace engine::desktop {

namespace {

// A line of /proc/self/status in kilobytes ("VmHWM:", "VmRSS:"), 0 where the system does not say.
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Only a match at the start of the line counts; atol then skips the padding and stops at
        // the unit, so "VmHWM:   5120 kB" gives 5120.
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + std::strlen(key));
        }
    }
    return 0;
}

// Resident memory now, read the cheap way (one short file, no parsing of names).
long residentKbNow() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return 0;
    }
    long pages = 0, resident = 0;
    int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    // The second field counts pages, not bytes: 1000 pages of 4096 bytes give 1000 * 4 = 4000.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

double msBetween(std::chrono::steady_clock::time_point from,
                 std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

std::unique_ptr<FrameStats> FrameStats::fromEnvironment() {
    const char* path = std::getenv("AFTERHOURS_FRAME_STATS");
    if (!path || !*path) {
        return nullptr;
    }
    const char* perFrame = std::getenv("AFTERHOURS_FRAME_LOG");
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<FrameStats>(
        new FrameStats(path, perFrame && *perFrame && std::strcmp(perFrame, "0") != 0));
}

void FrameStats::frameStarted() {
    frameStart_ = Clock::now();
    // Until logicFinished runs, the logic time of this frame reads as 0 rather than reaching back
    // to the previous frame.
    logicEnd_ = frameStart_;
}

void FrameStats::logicFinished() {
    logicEnd_ = Clock::now();
}

void FrameStats::framePresented(double gameTime, const std::string& scene, Shown shown) {
    Clock::time_point now = Clock::now();
    presented_ = now;
    double ms = msBetween(frameStart_, now);
    if (frames_ == 0) {
        firstPresented_ = now;
        // The steady clock has no tie to calendar time, so the epoch value needs the system clock.
        firstFrameEpochNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    } else {
        // The first frame carries the start-up uploads; it is reported on its own.
        totalMs_ += ms;
        worstMs_ = std::max(worstMs_, ms);
    }
    if (perFrame_) {
        endMs_.push_back(msBetween(firstPresented_, now));
        workMs_.push_back(ms);
        logicMs_.push_back(msBetween(frameStart_, logicEnd_));
        gameTime_.push_back(gameTime);
        residentKb_.push_back(residentKbNow());
        dark_.push_back(shown.dark ? 1 : 0);
        hidden_.push_back(shown.worldHidden ? 1 : 0);
        reduced_.push_back(shown.reduced ? 1 : 0);
        // Stored before frames_ goes up, so the number is the zero-based index into the per-frame
        // lists.
        if (scenes_.empty() || scenes_.back().second != scene) {
            scenes_.emplace_back(frames_, scene);
        }
    }
    ++frames_;
}

void FrameStats::uploadsFinished(std::size_t textureBytes) {
    // Keeps the upload lists from growing longer than the list of presented frames.
    if (perFrame_ && uploadMs_.size() < endMs_.size()) {
        uploadMs_.push_back(msBetween(presented_, Clock::now()));
        textureKb_.push_back(static_cast<long>(textureBytes / 1024));
    }
}

FrameStats::~FrameStats() {
    // Leaves out the first frame, as totalMs_ does: frames of 50, 10 and 20 ms give 30 / 2 = 15.
    // With fewer than two frames the mean is 0.
    std::uint64_t timed = frames_ > 1 ? frames_ - 1 : 0;
    nlohmann::json stats{{"firstFrameEpochNs", firstFrameEpochNs_},
                         {"frames", frames_},
                         {"meanFrameMs", timed ? totalMs_ / static_cast<double>(timed) : 0.0},
                         {"worstFrameMs", worstMs_},
                         {"peakResidentKb", statusKb("VmHWM:")}};
    if (perFrame_) {
        stats["endMs"] = endMs_;
        stats["workMs"] = workMs_;
        stats["logicMs"] = logicMs_;
        stats["gameTime"] = gameTime_;
        stats["residentKb"] = residentKb_;
        stats["uploadMs"] = uploadMs_;
        stats["textureKb"] = textureKb_;
        stats["dark"] = dark_;
        stats["hidden"] = hidden_;
        stats["reduced"] = reduced_;
        stats["scenes"] = scenes_;
    }
    std::ofstream out(path_);
    out << stats.dump() << '\n';
    if (!out) {
        Log::warning("Frame statistics not written to " + path_);
    }
}

} // namespace engine::desktop
