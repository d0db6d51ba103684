/*
 * Runs coroutine sequences under a test runtime and checks in which frame they resume. Small
 * coroutines write into counters and vectors owned by the test body, and the tests compare those
 * after running a set number of frames. Starting a sequence already runs it up to its first wait,
 * so the counts include one step made before the first frame. The last tests set sequences against
 * the limit on steps made without a wait.
 */
#include "platform/sequence/scheduler.hpp"
#include "support/engine_fixture.hpp"

#include <cmath>
#include <vector>

namespace {

using testing_support::EngineTest;

class Host : public engine::Behaviour {};

engine::Sequence waitThenRecord(double seconds, std::vector<double>* endedAt,
                                std::vector<std::uint64_t>* frames, Host* host) {
    co_await engine::waitSeconds(seconds);
    endedAt->push_back(host->gameTime());
    frames->push_back(host->frameCount());
}

struct WaitCase {
    float fps;
    double seconds;
    std::uint64_t expectedFrame; // the first frame whose game time is at or after the wait's end
};

TEST(SequenceWaits, SecondsEndInTheFirstFrameAtOrAfterTheirTime) {
    const std::vector<WaitCase> cases = {
        {60, 0.5, 30}, {60, 1.0, 60}, {60, 0.01, 1}, {7, 0.5, 4},
        {7, 1.0, 7},   {7, 0.1, 1},   {7, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.seconds << " s");
        // A new runtime for each case starts the frame count from zero, so expectedFrame can be an
        // absolute count. At 7 fps a 0.5 s wait is still short after 3 frames (0.43 s) and ends in
        // frame 4 (0.57 s).
        engine::Runtime runtime({AFTERHOURS_TEST_CONTENT, 0});
        Host& host = runtime.world().createObject("host").addComponent<Host>();
        std::vector<double> endedAt;
        std::vector<std::uint64_t> frames;
        host.startSequence("wait", waitThenRecord(c.seconds, &endedAt, &frames, &host));
        // The cap of 100 frames, above the largest expected 60, turns a wait that never ends into
        // a failed assertion instead of a hang.
        for (int i = 0; i < 100 && frames.empty(); ++i) {
            runtime.runFrame(1.0f / c.fps);
        }
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0], c.expectedFrame);
        // Frame times are floats, so their sum can fall a hair short of the wait; the margin
        // absorbs that rounding.
        EXPECT_GE(endedAt[0] + 1e-6, c.seconds);
    }
}

engine::Sequence countFrames(int* steps) {
    for (;;) {
        ++*steps;
        co_await engine::nextFrame();
    }
}

engine::Sequence inner(std::vector<int>* trace) {
    trace->push_back(2);
    co_await engine::nextFrame();
    trace->push_back(3);
}

engine::Sequence outer(std::vector<int>* trace) {
    trace->push_back(1);
    co_await inner(trace);
    trace->push_back(4);
}

class SequenceTest : public EngineTest {};

TEST_F(SequenceTest, StartingRunsTheFirstStepAtOnceAndStopEndsIt) {
    Host& host = makeObject("h").addComponent<Host>();
    int steps = 0;
    auto id = host.startSequence("count", countFrames(&steps));
    EXPECT_EQ(steps, 1);
    runFrames(3);
    EXPECT_EQ(steps, 4);
    host.stopSequence(id);
    runFrames(2);
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(host.isSequenceRunning(id));
}

TEST_F(SequenceTest, AwaitingASequenceRunsItAsAStep) {
    Host& host = makeObject("h").addComponent<Host>();
    std::vector<int> trace;
    host.startSequence("outer", outer(&trace));
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    // One frame is enough for both: inner resumes, records 3 and ends, and outer goes on to 4
    // without another wait.
    runFrames(1);
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(runtime.scheduler().runningCount(), 0);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequences) {
    Host& host = makeObject("h").addComponent<Host>();
    int steps = 0;
    host.startSequence("count", countFrames(&steps));
    runtime.world().destroy(host.object());
    runFrames(3);
    EXPECT_EQ(steps, 2); // the frame of the destruction still resumed it once
    EXPECT_EQ(runtime.scheduler().runningCount(), 0);
}

TEST_F(SequenceTest, RepeatingCallsFollowGameTimeUntilCancelled) {
    Host& host = makeObject("h").addComponent<Host>();
    std::vector<double> calls;
    host.invokeRepeating(
        "Ping", [&] { calls.push_back(host.gameTime()); }, 1.0, 2.0);
    runSeconds(5.5, 0.1f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[0], 1.0, 1e-4);
    EXPECT_NEAR(calls[1], 3.0, 1e-4);
    EXPECT_NEAR(calls[2], 5.0, 1e-4);
    // The next call would fall at 7.0 s; running on to about 8.5 s shows that cancelling removed
    // it.
    host.cancelInvokes();
    runSeconds(3, 0.1f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(SequenceTest, AWaitOutsideASequenceIsAClearMisuse) {
    // A no-op coroutine handle belongs to no sequence, so suspending on it by hand must throw.
    EXPECT_THROW(engine::waitSeconds(1).await_suspend(std::noop_coroutine()), std::logic_error);
}

} // namespace

namespace {

engine::Sequence instantStep(int* steps) {
    ++*steps;
    co_return;
}

// Steps that never wait, `perWait` of them between two frame waits, for ever (perWait 0: never
// waits at all).
engine::Sequence stepsBetweenWaits(int* steps, int perWait) {
    for (;;) {
        // With perWait 0 the condition stays true, so the nextFrame below is never reached.
        for (int i = 0; perWait == 0 || i < perWait; ++i) {
            co_await instantStep(steps);
        }
        co_await engine::nextFrame();
    }
}

using RunawaySequence = SequenceTest;

TEST_F(RunawaySequence, ALoopThatNeverWaitsEndsWithAFailureNamingItInsteadOfHanging) {
    Host& host = makeObject("Spinner").addComponent<Host>();
    int steps = 0;
    auto id = host.startSequence("Spin", stepsBetweenWaits(&steps, 0));
    EXPECT_FALSE(host.isSequenceRunning(id));
    EXPECT_EQ(steps, engine::Scheduler::kMaxStepsWithoutWait);
    ASSERT_EQ(log.countAt(engine::LogLevel::Error), 1);
    const std::string& failure = log.lines().back().text;
    EXPECT_NE(failure.find("the sequence 'Spin' of Spinner.Host ran"), std::string::npos)
        << failure;
    EXPECT_NE(failure.find("never reaches waitSeconds, nextFrame or endOfFrame"), std::string::npos)
        << failure;
    runFrames(2); // the frame goes on
}

TEST_F(RunawaySequence, ManyStepsWithWaitsBetweenThemRunOn) {
    Host& host = makeObject("Busy").addComponent<Host>();
    int steps = 0;
    // Just over half the limit: two batches together exceed it, so the sequence survives only if
    // the count starts again at each wait. Four batches run, one at the start and three in the
    // frames.
    const int perWait = engine::Scheduler::kMaxStepsWithoutWait / 2 + 1;
    auto id = host.startSequence("Busy", stepsBetweenWaits(&steps, perWait));
    runFrames(3);
    EXPECT_TRUE(host.isSequenceRunning(id));
    EXPECT_EQ(steps, 4 * perWait);
    EXPECT_EQ(log.countAt(engine::LogLevel::Error), 0);
}

} // namespace
