#include "app/game_app.hpp"

#include "app/command_line.hpp"
#include "app/content_root.hpp"
#include "app/game_session.hpp"
#include "app/run_log.hpp"
#include "platform/backends/headless/headless_backend.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <iostream>
#include <optional>
#include <random>

namespace app {

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailedExit = 1;

int usageFailure(const std::string& message) {
    std::cerr << "afterhours: " << message << "\nRun 'afterhours --help' for the options.\n";
    return kUsageExit;
}

std::unique_ptr<engine::Backend> headlessBackend(const CommandLine& options) {
    return std::make_unique<engine::HeadlessBackend>(engine::HeadlessOptions{
        options.framesPerSecond, options.screen.width, options.screen.height});
}

// A window unless --headless, or when the build has none or it cannot be opened.
std::unique_ptr<engine::Backend> chooseBackend(const CommandLine& options,
                                               const std::string& contentRoot,
                                               WindowBackendFactory windowBackend, bool& headless) {
    headless = true;
    if (options.headless) {
        return headlessBackend(options);
    }
    if (!windowBackend) {
        engine::Log::warning("This build has no window backend: running headless");
        return headlessBackend(options);
    }
    engine::DesktopOptions window{options.window.width, options.window.height, options.fullscreen,
                                  options.vsync};
    window.iconPath = contentRoot + "/icon.png";
    if (std::unique_ptr<engine::Backend> backend = windowBackend(window)) {
        headless = false;
        return backend;
    }
    // The window backend has said why in its own warning line.
    engine::Log::info("Running headless instead");
    return headlessBackend(options);
}

// One run's parts, in the order they must be built and torn down: the log outlives the
// runtime, the runtime outlives the backend, the backend outlives the session.
class GameRun : public SteppedGame {
public:
    explicit GameRun(CommandLine options) : options_(std::move(options)) {}

    // Sets everything up; an exit code when the run cannot even begin (bad arguments).
    std::optional<int> prepare(WindowBackendFactory windowBackend) {
        std::optional<engine::InputScript> script;
        if (options_.inputFile) {
            try {
                script = engine::InputScript::load(*options_.inputFile);
            } catch (const engine::ScriptError& error) {
                return usageFailure(error.what());
            }
        }
        std::string contentRoot = options_.contentRoot.value_or(defaultContentRoot());
        if (!engine::isDirectory(contentRoot)) {
            return usageFailure("no content folder at " + contentRoot +
                                " (name one with --content DIR)");
        }
        try {
            log_.emplace(options_.logFile);
        } catch (const std::exception& error) {
            return usageFailure(error.what());
        }
        engine::Log::resetErrorCount();
        engine::setPersistentDataPath(options_.dataDir.value_or(""));

        bool headless = true;
        backend_ = chooseBackend(options_, contentRoot, windowBackend, headless);
        // Headless runs repeat exactly unless told otherwise; a window run varies from run to
        // run.
        std::uint64_t seed = options_.seed.value_or(headless ? 0 : std::random_device{}());
        engine::Log::info("Platform " + backend_->platformName() + ", seed " +
                          std::to_string(seed) + ", content " +
                          (options_.contentRoot ? contentRoot : "(default)"));
        runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{contentRoot, seed});
        session_ = std::make_unique<GameSession>(options_, *backend_, headless, std::move(script));
        return std::nullopt;
    }

    int runToEnd() { return session_->run(*runtime_); }
    bool start() { return session_->start(*runtime_); }
    bool playFrame() override { return session_->playFrame(*runtime_); }
    int finish() override { return session_->finish(*runtime_); }
    engine::Runtime& runtime() override { return *runtime_; }

private:
    CommandLine options_;
    std::optional<RunLog> log_;
    // Torn down in reverse: the backend goes before the runtime, since its threads (the rooms'
    // pictures read ahead) read the runtime's resources until it has waited for them.
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::Backend> backend_;
    std::unique_ptr<GameSession> session_;
};

// The parsed command line, or the exit code of a run that ends before it starts.
std::optional<int> parseOrExit(const std::vector<std::string>& arguments, CommandLine& options) {
    try {
        options = parseCommandLine(arguments);
    } catch (const UsageError& error) {
        return usageFailure(error.what());
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    if (options.version) {
        std::cout << "afterhours " << kGameVersion << '\n';
        return 0;
    }
    return std::nullopt;
}

} // namespace

int runGame(const std::vector<std::string>& arguments, WindowBackendFactory windowBackend) {
    CommandLine options;
    if (std::optional<int> exit = parseOrExit(arguments, options)) {
        return *exit;
    }
    try {
        GameRun run(std::move(options));
        if (std::optional<int> exit = run.prepare(windowBackend)) {
            return *exit;
        }
        return run.runToEnd();
    } catch (const std::exception& error) {
        std::cerr << "afterhours: stopped by a failure: " << error.what() << '\n';
        return kFailedExit;
    }
}

std::unique_ptr<SteppedGame> startSteppedGame(const std::vector<std::string>& arguments,
                                              WindowBackendFactory windowBackend, int& exitCode) {
    CommandLine options;
    if (std::optional<int> exit = parseOrExit(arguments, options)) {
        exitCode = *exit;
        return nullptr;
    }
    try {
        auto run = std::make_unique<GameRun>(std::move(options));
        if (std::optional<int> exit = run->prepare(windowBackend)) {
            exitCode = *exit;
            return nullptr;
        }
        if (!run->start()) {
            exitCode = run->finish();
            return nullptr;
        }
        exitCode = 0;
        return run;
    } catch (const std::exception& error) {
        std::cerr << "afterhours: stopped by a failure: " << error.what() << '\n';
        exitCode = kFailedExit;
        return nullptr;
    }
}

int runGame(int argc, char** argv, WindowBackendFactory windowBackend) {
    return runGame(std::vector<std::string>(argv + 1, argv + argc), windowBackend);
}

} // namespace app
