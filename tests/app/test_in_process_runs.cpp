// Whole runs of the game in this process: how it picks its backend and drives a window backend
// (with stand-in windows), and how --strict judges a run whose log has error lines.

#include "app/game_app.hpp"
#include "core/temp_data_dir.hpp"
#include "platform/content/field.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/behaviour.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

// What the stand-in window saw; plain statics, since the factory is a plain function.
struct WindowJournal {
    engine::DesktopOptions options;
    int frames = 0;
    std::vector<double> screenshotTimes;
    std::string screenshotPath;
    // A negative value keeps the window open. With 3, beginFrame accepts three frames and refuses
    // the fourth, because endFrame does the counting.
    int closeAfterFrames = -1;
};
WindowJournal journal;

class StandInWindow : public engine::Backend {
public:
    std::string platformName() const override { return "StandIn"; }
    void attach(engine::Runtime& runtime) override { runtime_ = &runtime; }
    bool beginFrame(engine::Runtime&) override {
        return journal.closeAfterFrames < 0 || journal.frames < journal.closeAfterFrames;
    }
    // A fixed step keeps the real clock out of the results: one second of game time takes 10
    // frames.
    float frameStep() override { return 0.1f; }
    void endFrame(engine::Runtime&) override { ++journal.frames; }
    bool saveScreenshot(const std::string& path) override {
        // No picture is written. The game time of the request is what the tests check, and
        // returning true reports the screenshot as taken.
        journal.screenshotTimes.push_back(runtime_->clock().time);
        journal.screenshotPath = path;
        return true;
    }

private:
    // Borrowed, not owned. It is set by attach, which has to run before saveScreenshot reads the
    // clock through it.
    engine::Runtime* runtime_ = nullptr;
};

std::unique_ptr<engine::Backend> openStandIn(const engine::DesktopOptions& options) {
    journal.options = options;
    return std::make_unique<StandInWindow>();
}
// Plays the part of a platform on which no window can be opened.
std::unique_ptr<engine::Backend> noWindow(const engine::DesktopOptions&) {
    return nullptr;
}

// Fails in every tick, which the loop logs as one error line and survives.
class FailingTick : public engine::Behaviour {
public:
    void tick() override { throw std::runtime_error("broken on purpose"); }
};
// This name reappears in the log line that the strict test expects, so the two have to change
// together.
const engine::ComponentRegistration<FailingTick> failingTick("AppTestFailingTick");

class InProcessRunTest : public testing::Test {
public:
    // The journal is global and outlives each fixture, so without this reset the frame counts and
    // screenshot times of one test would leak into the next.
    InProcessRunTest() { journal = {}; }
    // The data path is process-wide, so it is reset before the next test. Members are destroyed
    // after this body, so dir still exists while it runs.
    ~InProcessRunTest() override { engine::setPersistentDataPath(""); }

    int run(std::vector<std::string> extra, app::WindowBackendFactory factory,
            const std::string& scene = "app_tiny") {
        std::vector<std::string> arguments{
            "--content",  AFTERHOURS_TEST_CONTENT, "--scene", scene,
            "--data-dir", dir.file("data"),        "--log",   dir.file("log.txt")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // The log is read only once the run has returned. A log that cannot be read becomes an
        // empty string, so the checks on its text fail instead of the helper.
        int code = app::runGame(arguments, factory);
        logText = engine::readTextFile(dir.file("log.txt")).value_or("");
        return code;
    }

    TempDir dir;
    std::string logText;
};

TEST_F(InProcessRunTest, AWindowGetsItsOptionsAndTakesTheScreenshotAtItsTime) {
    EXPECT_EQ(run({"--window", "800x600", "--fullscreen", "--vsync", "off", "--seconds", "1",
                   "--screenshot", "shot.png", "--at", "0.25"},
                  &openStandIn),
              0);
    EXPECT_EQ(journal.options.width, 800);
    EXPECT_EQ(journal.options.height, 600);
    EXPECT_TRUE(journal.options.fullscreen);
    EXPECT_FALSE(journal.options.vsync);
    // One second in steps of 0.1 gives 10 frames.
    EXPECT_EQ(journal.frames, 10);
    ASSERT_EQ(journal.screenshotTimes.size(), 1u);
    // The step is a float, and 0.1f is not exactly 0.1, so three steps do not add up to exactly
    // 0.3; hence the tolerance.
    EXPECT_NEAR(journal.screenshotTimes[0], 0.3, 1e-6); // the first frame at or after 0.25 s
    EXPECT_EQ(journal.screenshotPath, "shot.png");
    EXPECT_THAT(logText, HasSubstr("Platform StandIn"));
}

TEST_F(InProcessRunTest, ClosingTheWindowEndsTheRunAndAScreenshotNeverTakenFailsIt) {
    journal.closeAfterFrames = 3;
    // No length is given, so closing the window is what ends the run. Three frames bring the clock
    // to about 0.3 seconds, well short of the 5 that the screenshot waits for, and the run exits
    // with 1.
    EXPECT_EQ(run({"--screenshot", "late.png", "--at", "5"}, &openStandIn), 1);
    EXPECT_EQ(journal.frames, 3);
    EXPECT_TRUE(journal.screenshotTimes.empty());
}

TEST_F(InProcessRunTest, WithoutAWindowTheRunFallsBackToHeadless) {
    // The two cases differ: the first factory is called and returns no window, while the second is
    // a null function pointer that must not be called.
    for (app::WindowBackendFactory factory : {&noWindow, app::WindowBackendFactory{}}) {
        EXPECT_EQ(run({"--frames", "2"}, factory), 0);
        EXPECT_THAT(logText, HasSubstr("Platform Headless, seed 0"));
    }
    // A screenshot cannot be taken headless: the run says so and fails.
    EXPECT_EQ(run({"--frames", "2", "--screenshot", "x.png"}, &noWindow), 1);
}

TEST_F(InProcessRunTest, StrictFailsARunWhoseLogHasErrorLinesAndTheDumpCountsThem) {
    const std::vector<std::string> length{"--headless", "--frames", "3", "--state",
                                          dir.file("s.json")};
    EXPECT_EQ(run(length, nullptr, "app_failing_tick"), 0);
    auto state = nlohmann::json::parse(engine::readTextFile(dir.file("s.json")).value_or("{}"));
    // The component throws once per tick, so three frames give three errors. The run itself still
    // exits with 0, because errors are only held against it under --strict.
    EXPECT_EQ(state["errors"], 3);
    EXPECT_THAT(logText, HasSubstr("Error: Failure in Faulty.AppTestFailingTick.tick: "
                                   "runtime_error: broken on purpose"));

    std::vector<std::string> strict = length;
    strict.push_back("--strict");
    EXPECT_EQ(run(strict, nullptr, "app_failing_tick"), 1);
    // The same flags pass on a scene without the failing component, which shows that --strict
    // alone does not fail a run.
    EXPECT_EQ(run(strict, nullptr, "app_tiny"), 0);
}

} // namespace
