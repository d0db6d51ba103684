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

int runWith(const CommandLine& options, WindowBackendFactory windowBackend) {
    std::optional<engine::InputScript> script;
    if (options.inputFile) {
        try {
            script = engine::InputScript::load(*options.inputFile);
        } catch (const engine::ScriptError& error) {
            return usageFailure(error.what());
        }
    }
    std::string contentRoot = options.contentRoot.value_or(defaultContentRoot());
    if (!engine::isDirectory(contentRoot)) {
        return usageFailure("no content folder at " + contentRoot +
                            " (name one with --content DIR)");
    }

    std::optional<RunLog> log;
    try {
        log.emplace(options.logFile);
    } catch (const std::exception& error) {
        return usageFailure(error.what());
    }
    engine::Log::resetErrorCount();
    engine::setPersistentDataPath(options.dataDir.value_or(""));

    bool headless = true;
    std::unique_ptr<engine::Backend> backend =
        chooseBackend(options, contentRoot, windowBackend, headless);
    // Headless runs repeat exactly unless told otherwise; a window run varies from run to run.
    std::uint64_t seed = options.seed.value_or(headless ? 0 : std::random_device{}());
    engine::Log::info("Platform " + backend->platformName() + ", seed " + std::to_string(seed) +
                      ", content " + (options.contentRoot ? contentRoot : "(default)"));

    engine::Runtime runtime(engine::RuntimeOptions{contentRoot, seed});
    GameSession session(options, *backend, headless, std::move(script));
    return session.run(runtime);
}

} // namespace

int runGame(const std::vector<std::string>& arguments, WindowBackendFactory windowBackend) {
    CommandLine options;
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
    try {
        return runWith(options, windowBackend);
    } catch (const std::exception& error) {
        std::cerr << "afterhours: stopped by a failure: " << error.what() << '\n';
        return kFailedExit;
    }
}

int runGame(int argc, char** argv, WindowBackendFactory windowBackend) {
    return runGame(std::vector<std::string>(argv + 1, argv + argc), windowBackend);
}

} // namespace app
