#include "platform/backends/desktop/frame_pacer.hpp"

#include "platform/log.hpp"

#include <thread>

namespace engine::desktop {

namespace {
// Frames this much shorter than the display's interval, this many in a row, mean the swap
// returned at once (a waiting swap cannot run that far ahead of the display).
constexpr double kQuickFraction = 0.6;
constexpr int kQuickSwapsToCap = 5;
} // namespace

FramePacer::FramePacer(double refreshHz, bool vsync, Now now, SleepUntil sleepUntil)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 60.0)))),
      vsync_(vsync), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::defaultSleepUntil(Clock::time_point when) {
    std::this_thread::sleep_until(when);
}

void FramePacer::framePresented() {
    if (!vsync_) {
        return;
    }
    Clock::time_point now = now_();
    if (!capping_) {
        bool quick = lastPresent_ != Clock::time_point{} &&
                     now - lastPresent_ <
                         std::chrono::duration_cast<Clock::duration>(period_ * kQuickFraction);
        quickSwaps_ = quick ? quickSwaps_ + 1 : 0;
        lastPresent_ = now;
        if (quickSwaps_ < kQuickSwapsToCap) {
            return;
        }
        capping_ = true;
        nextDue_ = now;
        Log::info("The swap does not wait for the display: frames are held to its rate");
    }
    // A frame that ran late starts the count again rather than letting the next ones hurry.
    nextDue_ = std::max(nextDue_ + period_, now);
    if (nextDue_ > now) {
        sleepUntil_(nextDue_);
    }
    lastPresent_ = nextDue_;
}

} // namespace engine::desktop
