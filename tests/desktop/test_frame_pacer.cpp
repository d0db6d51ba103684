// Frames held to the display's rate only when the swap returns at once.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::desktop::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// A clock that only moves when the "frame" works or the pacer sleeps.
struct FakeTime {
    Clock::time_point now{std::chrono::seconds(100)};
    std::vector<Clock::duration> sleeps;

    // Both lambdas capture `this`, so the FakeTime has to stay in place for as long as the pacer
    // is used.
    FramePacer pacer(bool vsync) {
        return FramePacer(
            60, vsync, [this] { return now; },
            [this](Clock::time_point until) {
                // The length is taken before the clock jumps to the target; the other way round it
                // would read as zero.
                sleeps.push_back(until - now);
                now = until;
            });
    }
    // Frames that each take `work`, returning the intervals between their presents.
    std::vector<double> run(FramePacer& pacer, int frames, Clock::duration work) {
        std::vector<double> intervals;
        Clock::time_point last = now;
        for (int i = 0; i < frames; ++i) {
            now += work;
            pacer.framePresented();
            // Measured after framePresented returns, so the pacer's sleep counts: 3 ms of work and
            // a sleep of about 13.67 ms make 16.67 ms.
            intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        return intervals;
    }
};

TEST(FramePacer, HoldsQuickSwapsToTheDisplayRateAndLetsWaitingOnesBe) {
    struct Case {
        const char* what;
        bool vsync;
        Clock::duration work;
        bool caps;
    };
    const Case cases[] = {
        {"a swap that returns at once, vsync asked for", true, milliseconds(3), true},
        {"a swap that waits for the display", true, milliseconds(16), false},
        {"vsync off: uncapped on purpose", false, milliseconds(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTime time;
        FramePacer pacer = time.pacer(c.vsync);
        std::vector<double> intervals = time.run(pacer, 40, c.work);
        EXPECT_EQ(pacer.capping(), c.caps);
        if (c.caps) {
            // The first ten intervals are left out, which gives the pacer time to notice that
            // swaps return early.
            for (std::size_t i = 10; i < intervals.size(); ++i) {
                EXPECT_NEAR(intervals[i], 1000.0 / 60, 0.01) << "frame " << i;
            }
        } else {
            // Shows that the pacer slept in none of the 40 frames, not merely that it ended
            // uncapped.
            EXPECT_TRUE(time.sleeps.empty());
        }
    }
}

TEST(FramePacer, ALateFrameDoesNotMakeTheNextOnesHurry) {
    FakeTime time;
    FramePacer pacer = time.pacer(true);
    time.run(pacer, 10, milliseconds(2));
    ASSERT_TRUE(pacer.capping());
    // This overruns about six display periods. A pacer that kept its old schedule would let the
    // next 2 ms frames through without sleeping to catch up.
    time.run(pacer, 1, milliseconds(100)); // a hitch
    std::vector<double> after = time.run(pacer, 5, milliseconds(2));
    for (double interval : after) {
        EXPECT_NEAR(interval, 1000.0 / 60, 0.01);
    }
}

} // namespace

#endif
