#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// A command line the game cannot run with; the message says which option and why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The game's version, as --version prints it.
inline constexpr const char* kGameVersion = "0.9.0";

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentRoot;
    std::string scene = "Menu";
    int framesPerSecond = 60;
    PixelSize screen{1280, 720};
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::optional<std::string> inputFile;
    std::optional<std::string> logFile; // "-" for standard output
    std::optional<std::string> stateFile;
    std::optional<std::uint64_t> seed;
    bool strict = false;
    std::optional<std::string> screenshotFile;
    double screenshotAt = 0;
    // Read by a window backend only.
    PixelSize window{1280, 720};
    // --window was given: the size chosen there wins over the one the player left last time.
    bool windowGiven = false;
    bool fullscreen = false;
    bool vsync = true;
};

// Reads the options that follow the program name; throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The --help text.
std::string usageText();

} // namespace app
