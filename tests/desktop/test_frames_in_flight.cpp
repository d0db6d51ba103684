// At most a set number of frames queued on the GPU, whether the driver has fences or not.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/desktop/frames_in_flight.hpp"
#include "platform/backends/desktop/gl_fences.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::desktop::FrameFences;
using engine::desktop::FramesInFlight;

// A GPU that is done with a frame only when the game waits for it (the slowest GPU there is).
struct FakeGpu : FrameFences {
    bool hasFences = true;
    bool givesFences = true;
    int submitted = 0; // frames whose commands were given
    int done = 0;      // frames the GPU finished
    int finishes = 0;
    std::vector<int> released;

    bool available() const override { return hasFences; }
    Fence insert() override {
        if (!givesFences) {
            return nullptr;
        }
        return reinterpret_cast<Fence>(static_cast<std::uintptr_t>(submitted));
    }
    void waitAndRelease(Fence fence) override {
        int frame = static_cast<int>(reinterpret_cast<std::uintptr_t>(fence));
        done = std::max(done, frame);
        released.push_back(frame);
    }
    void finish() override {
        done = submitted;
        ++finishes;
    }

    // One frame through the backend's steps; returns the frames not yet done when it drew.
    int frame(FramesInFlight& inFlight) {
        inFlight.beforeDrawing();
        int undone = submitted - done;
        ++submitted;
        inFlight.beforePresent();
        inFlight.afterPresent();
        return undone;
    }
};

TEST(FramesInFlight, QueuesNoMoreFramesThanItsLimitWithOrWithoutFences) {
    struct Case {
        const char* what;
        bool hasFences, givesFences;
        int limit;
        int undoneWhenDrawing; // at most, and reached
        bool finishesEveryFrame;
    };
    const Case cases[] = {
        {"fences, two in flight", true, true, 2, 1, false},
        {"fences, one in flight", true, true, 1, 0, false},
        {"no fences (ES 2.0): finished before each swap", false, true, 2, 0, true},
        {"a driver that gives no fence this time", true, false, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGpu gpu;
        gpu.hasFences = c.hasFences;
        gpu.givesFences = c.givesFences;
        {
            FramesInFlight inFlight(gpu, c.limit);
            int most = 0;
            for (int i = 0; i < 20; ++i) {
                most = std::max(most, gpu.frame(inFlight));
                EXPECT_LE(inFlight.queued(), c.limit);
            }
            EXPECT_EQ(most, c.undoneWhenDrawing);
            EXPECT_EQ(gpu.finishes, c.finishesEveryFrame ? 20 : 0);
        }
        // Every fence waited for once, oldest first, none left when it goes.
        EXPECT_EQ(gpu.done, 20);
        for (std::size_t i = 0; i < gpu.released.size(); ++i) {
            EXPECT_EQ(gpu.released[i], static_cast<int>(i) + 1);
        }
        EXPECT_EQ(gpu.released.size(), c.hasFences && c.givesFences ? 20u : 0u);
    }
}

TEST(FramesInFlight, DrainWaitsForEveryQueuedFrame) {
    FakeGpu gpu;
    FramesInFlight inFlight(gpu);
    gpu.frame(inFlight);
    gpu.frame(inFlight);
    ASSERT_EQ(inFlight.queued(), 2);
    inFlight.drain();
    EXPECT_EQ(inFlight.queued(), 0);
    EXPECT_EQ(gpu.done, gpu.submitted);
}

TEST(FramesInFlight, FencesOnlyWhereTheContextVersionHasThem) {
    struct Case {
        const char* version;
        bool fences;
    };
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", true},
        {"OpenGL ES 3.0 V@415.0", true},
        {"OpenGL ES 2.0 Mesa 22.3.6", false},
        {"OpenGL ES 2.0 (WebGL 1.0)", false},
        {"3.3 (Core Profile) Mesa 22.3.6", true},
        {"3.2.0 NVIDIA 535", true},
        {"3.1 Mesa 22.3.6", false},
        {"4.6 (Core Profile) Mesa", true},
        {"", false},
        {"garbage", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::desktop::versionHasFences(c.version), c.fences) << c.version;
    }
}

} // namespace

#endif
