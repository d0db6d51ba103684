/*
 * Drives one run from the first scene to the exit code. start attaches the backend and loads the
 * scene, playFrame feeds the script and advances the runtime between the backend's beginFrame and
 * endFrame, and finish gathers what went wrong and writes the settings and the state dump. run
 * chains the three; a host that owns the loop calls them in the same order. Problems go through
 * fail, which only marks the run, so several can be reported before finish returns 1.
 */
#include "app/game_session.hpp"

#include "core/settings_file.hpp"
#include "hud/save_warning.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/failure.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"

#include <iostream>

namespace app {

namespace {
// A frame step summed in floats may fall a hair short of a round length.
constexpr double kTimeSlack = 1e-6;
} // namespace

// The command line and the backend are held by reference, so both must outlive the session.
GameSession::GameSession(const CommandLine& options, engine::Backend& backend, bool headless,
                         std::optional<engine::InputScript> script)
    : options_(options), backend_(backend), headless_(headless),
      screenshotPending_(options.screenshotFile.has_value()) {
    if (script) {
        script_.emplace(std::move(*script));
    }
}

// The window opens where the player left it (the settings file keeps it), unless the command line
// chose a size or full screen.
void GameSession::restoreWindowPlace() {
    if (options_.windowGiven || options_.fullscreen || !backend_.windowPlace()) {
        return;
    }
    if (const std::optional<StoredSettings::Window>& kept = SettingsFile::current().window) {
        backend_.restoreWindowPlace({kept->x, kept->y, kept->width, kept->height});
    }
}

void GameSession::keepWindowPlace() {
    // Unlike restoreWindowPlace, this does not look at the command line: whatever place the
    // backend reports is stored, and nothing when it reports none.
    if (std::optional<engine::WindowPlace> place = backend_.windowPlace()) {
        SettingsFile::update([&](StoredSettings& stored) {
            stored.window = StoredSettings::Window{place->x, place->y, place->width, place->height};
        });
    }
}

int GameSession::run(engine::Runtime& runtime) {
    if (start(runtime)) {
        while (playFrame(runtime)) {
        }
    }
    // Reached even when start failed, so the state dump is still written and the exit code is 1.
    return finish(runtime);
}

bool GameSession::start(engine::Runtime& runtime) {
    backend_.attach(runtime);
    // A phone may end a game in the background unasked: nothing chosen is left unwritten.
    runtime.app().goingToBackground = [] { SettingsFile::writePending(); };
    restoreWindowPlace();
    addSaveWarning(runtime);
    bool started = engine::runGuarded("loading the first scene " + options_.scene,
                                      [&] { runtime.scenes().loadNow(options_.scene); });
    if (!started) {
        fail("the first scene '" + options_.scene + "' did not load (see the log)");
    }
    return started;
}

bool GameSession::playFrame(engine::Runtime& runtime) {
    // The length is checked before the frame begins, so a run of 0 frames plays none.
    if (lengthReached(runtime) || !backend_.beginFrame(runtime)) {
        return false;
    }
    float step = backend_.frameStep();
    if (script_) {
        // The script gets the time this frame leads up to (2.00 s plus a step of 0.02 gives 2.02),
        // so its input is in place before runFrame.
        script_->beforeFrame(runtime, runtime.clock().time + step);
    }
    runtime.runFrame(step);
    // A slider's drag is written to the settings file once the finger lifts.
    SettingsFile::writeWhenReleased();
    backend_.endFrame(runtime);
    // Comes before the quit check, so a screenshot due on the frame that quits is still taken.
    takeScreenshotIfDue(runtime);
    if (runtime.app().quitRequested) {
        engine::Log::info("Quit at " + std::to_string(runtime.clock().frame) + " frames");
        return false;
    }
    return true;
}

int GameSession::finish(engine::Runtime& runtime) {
    if (script_) {
        script_->finish(runtime.clock().time);
        for (const std::string& failure : script_->failures()) {
            fail(failure);
        }
    }
    if (screenshotPending_) {
        fail("the run ended before game time " + std::to_string(options_.screenshotAt) +
             " s, so no screenshot was saved to " + *options_.screenshotFile);
    }
    keepWindowPlace();
    SettingsFile::writePending();
    writeState(runtime);
    // Checked last, so that errors logged while finishing count too.
    if (options_.strict && engine::Log::errorCount() > 0) {
        fail(std::to_string(engine::Log::errorCount()) +
             " error line(s) in the log, and --strict fails the run on any");
    }
    return failed_ ? 1 : 0;
}

bool GameSession::lengthReached(const engine::Runtime& runtime) const {
    const engine::Clock& clock = runtime.clock();
    // A frame count wins over a length in seconds, and either one keeps the script's end from
    // stopping the run.
    if (options_.frames) {
        return clock.frame >= static_cast<std::uint64_t>(*options_.frames);
    }
    if (options_.seconds) {
        // For a length of 1 s the limit is 0.999999, so a clock that summed to 0.9999998 stops
        // here instead of playing one more frame.
        return clock.time >= *options_.seconds - kTimeSlack;
    }
    // A headless run with a script and no length ends once the script has played out.
    return headless_ && script_ && script_->done();
}

void GameSession::takeScreenshotIfDue(const engine::Runtime& runtime) {
    if (!screenshotPending_ || runtime.clock().time < options_.screenshotAt - kTimeSlack) {
        return;
    }
    // Cleared before the attempt, so a failed save is reported once, is not retried on the next
    // frame and is not reported again by finish.
    screenshotPending_ = false;
    if (backend_.saveScreenshot(*options_.screenshotFile)) {
        engine::Log::info("Screenshot saved: " + *options_.screenshotFile);
    } else {
        fail("no screenshot saved to " + *options_.screenshotFile + ": the " +
             backend_.platformName() + " backend draws nothing or could not write it");
    }
}

void GameSession::fail(const std::string& reason) {
    failed_ = true;
    std::cerr << "afterhours: " << reason << '\n';
}

void GameSession::writeState(engine::Runtime& runtime) {
    if (!options_.stateFile) {
        return;
    }
    std::string text = engine::StateDump::capture(runtime).dump(2) + "\n";
    // A failed write becomes a failed run instead of an exception, so finish still reaches its
    // strict check and returns a code.
    try {
        engine::writeTextFileAtomically(*options_.stateFile, text);
    } catch (const engine::FileError& error) {
        fail("cannot write the state dump: " + std::string(error.what()));
    }
}

} // namespace app
