// The order quads are drawn in: runs of one texture drawn together only where no pixel can
// change, and quads wholly beside the view left out.
#ifdef AFTERHOURS_HAS_DESKTOP

#include "platform/backends/gles2/run_order.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec3;
using engine::gles2::groupRuns;
using engine::gles2::Mat4;
using engine::gles2::outsideView;
using engine::gles2::RunBounds;
using engine::gles2::RunPlace;

// Checks two drawing decisions on hand-made rectangles. The grouping test turns each table row
// into RunPlace entries and compares the index groups that groupRuns returns, where a run may join
// an earlier group only by passing runs it does not meet. The view test hands quad corners to
// outsideView, which is to say true only if a single edge has them all beyond it. Both share a
// 1280x720 screen transform with its origin at the bottom left and a world camera.
const Mat4 kScreen = engine::gles2::screenProjection(1280, 720);
// The default pose looks along +z: the cases below have z = 5 in front of the camera and z = -5
// behind it.
const Mat4 kWorld = engine::gles2::viewProjection(engine::gles2::ViewPose{}, 16.0f / 9.0f);

struct Placed {
    std::size_t state;
    RunBounds bounds;
    const Mat4* transform = &kScreen;
};

TEST(RunOrder, RunsOfOneTextureGoTogetherOnlyWhereNothingBetweenMeetsThem) {
    using Groups = std::vector<std::vector<std::size_t>>;
    struct Case {
        const char* name;
        std::vector<Placed> runs;
        Groups expected;
    };
    // Buttons side by side, each split between sheet strips 0 and 1 at y = 100.
    const RunBounds top1{0, 100, 50, 150}, bottom1{0, 50, 50, 100};
    // The gap between x = 50 and x = 60 is what lets top2 pass bottom1 and join top1.
    const RunBounds top2{60, 100, 110, 150}, bottom2{60, 50, 110, 100};
    // Expected groups hold positions in runs. In the latest-group case run 2 meets run 1 at x 20
    // to 30, so it opens a second group of state 0; run 3 passes it to join run 1, and run 4 joins
    // run 2 rather than run 0. In the world cases the bounds are apart as numbers, yet nothing is
    // passed.
    const Case cases[] = {
        {"split buttons",
         {{0, top1}, {1, bottom1}, {0, top2}, {1, bottom2}},
         Groups{{0, 2}, {1, 3}}},
        {"a label over its button stays over it",
         {{0, top1}, {1, {10, 110, 40, 140}}, {0, top2}, {1, {70, 110, 100, 140}}},
         Groups{{0, 2}, {1, 3}}},
        {"a picture over another keeps its place",
         {{0, {0, 0, 100, 100}}, {1, {50, 50, 150, 150}}, {0, {120, 120, 200, 200}}},
         Groups{{0}, {1}, {2}}},
        {"a shared edge counts as meeting",
         {{0, {0, 0, 10, 10}}, {1, {10, 0, 20, 10}}, {0, {20, 0, 30, 10}}},
         Groups{{0}, {1}, {2}}},
        {"it passes several groups but not one it meets",
         {{0, {0, 0, 10, 10}},
          {1, {100, 0, 110, 10}},
          {2, {200, 0, 210, 10}},
          {0, {200, 5, 220, 20}}},
         Groups{{0}, {1}, {2}, {3}}},
        {"it joins the latest group of its state",
         {{0, {0, 0, 10, 10}},
          {1, {20, 0, 30, 10}},
          {0, {20, 0, 30, 10}},
          {1, {40, 0, 50, 10}},
          {0, {60, 0, 70, 10}}},
         Groups{{0}, {1, 3}, {2, 4}}},
        {"a world quad is not passed",
         {{0, top1}, {1, {0, 0, 1, 1}, &kWorld}, {0, top2}},
         Groups{{0}, {1}, {2}}},
        {"world quads keep their order",
         {{0, {0, 0, 1, 1}, &kWorld}, {1, {5, 5, 6, 6}, &kWorld}, {0, {9, 9, 10, 10}, &kWorld}},
         Groups{{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RunPlace> places;
        for (const Placed& run : c.runs) {
            places.push_back({run.state, run.transform, run.bounds});
        }
        EXPECT_EQ(groupRuns(places), c.expected);
    }
}

TEST(RunOrder, AQuadIsLeftOutOnlyWhenWhollyBeyondOneEdgeOfTheView) {
    struct Case {
        const char* name;
        const Mat4& transform;
        std::vector<Vec3> corners;
        bool outside;
    };
    // A corner exactly on an edge still counts as in view: a quad whose top is at y = 0 is kept,
    // while one starting at x = 1281 is past 1280 and left out.
    const Case cases[] = {
        {"a panel slid below the screen",
         kScreen,
         {{980, -620, 0}, {1280, -620, 0}, {1280, -80, 0}, {980, -80, 0}},
         true},
        {"a panel half on the screen",
         kScreen,
         {{980, -100, 0}, {1280, -100, 0}, {1280, 80, 0}, {980, 80, 0}},
         false},
        {"touching the bottom edge",
         kScreen,
         {{0, -10, 0}, {10, -10, 0}, {10, 0, 0}, {0, 0, 0}},
         false},
        {"beyond the right edge",
         kScreen,
         {{1281, 0, 0}, {1400, 0, 0}, {1400, 10, 0}, {1281, 10, 0}},
         true},
        // Every corner is off the screen, each beyond a different edge: the middle shows.
        {"larger than the screen",
         kScreen,
         {{-50, -50, 0}, {1330, -50, 0}, {1330, 770, 0}, {-50, 770, 0}},
         false},
        {"in front of the camera", kWorld, {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}}, false},
        {"behind the camera", kWorld, {{-1, -1, -5}, {1, -1, -5}, {1, 1, -5}, {-1, 1, -5}}, true},
        {"far to the left", kWorld, {{-50, -1, 5}, {-40, -1, 5}, {-40, 1, 5}, {-50, 1, 5}}, true},
        {"around the camera", kWorld, {{-1, -1, -5}, {1, -1, -5}, {1, 1, 5}, {-1, 1, 5}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outsideView(c.transform, c.corners.data(), c.corners.size()), c.outside);
    }
}

} // namespace

#endif
