#pragma once

#include <chrono>
#include <functional>

namespace engine::desktop {

// Holds frames to the display's rate when the swap does not wait for the display (an offscreen
// surface, some drivers even with vsync asked for): the game would otherwise draw as fast as
// the CPU allows and take every core for frames nobody sees. While swaps do wait, it never
// sleeps. Without vsync asked for, it does nothing (uncapped runs, benchmarks).
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    FramePacer(double refreshHz, bool vsync, Now now = &Clock::now,
               SleepUntil sleepUntil = &defaultSleepUntil);

    // Call right after each swap.
    void framePresented();
    // Whether the swaps were found not to wait and frames are being held back.
    bool capping() const { return capping_; }

private:
    static void defaultSleepUntil(Clock::time_point when);

    Clock::duration period_;
    bool vsync_;
    Now now_;
    SleepUntil sleepUntil_;
    Clock::time_point lastPresent_{};
    Clock::time_point nextDue_{};
    int quickSwaps_ = 0;
    bool capping_ = false;
};

} // namespace engine::desktop
