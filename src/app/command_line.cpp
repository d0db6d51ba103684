/*
 * Turns the program's arguments into a CommandLine in one pass from left to right.
 * parseCommandLine takes an option name from ArgumentReader, looks it up in the optionReaders
 * table and runs the function found there, which pulls the option's value from the same reader and
 * stores it. Range checks sit with each option, while rules that join several options run after
 * the last argument. Every rejected argument ends in a UsageError, so a caller gets either a
 * complete result or none.
 */
#include "app/command_line.hpp"

#include "platform/number_text.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {

namespace {

constexpr int kLargestScreenSide = 16384;

// Accepts the text only if all of it is a number that fits the type: "60" gives 60, while "",
// "60fps", " 60", "+60" and an overflowing value give nothing.
template <class Number> std::optional<Number> wholeNumber(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it cannot use, so the end pointer
    // must be compared too; otherwise "12abc" would pass as 12.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> decimal(const std::string& text) {
    return engine::parseDecimal(text);
}

// Walks the arguments; each option pulls its value through `value()`.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool more() const { return next_ < arguments_.size(); }
    // Moves on to the next argument and keeps a copy as the name that value() and bad() put in
    // their messages. It does not check the range, so more() must be true first.
    const std::string& option() { return current_ = arguments_[next_++]; }

    // Takes the next argument whatever it looks like, a leading dash included; that lets "--log -"
    // through and lets "--frames -5" reach its own range message.
    const std::string& value(const char* what) {
        if (!more()) {
            throw UsageError(current_ + " needs " + what);
        }
        return arguments_[next_++];
    }
    // Never returns, so callers can use the checked optional right after the test that leads here.
    [[noreturn]] void bad(const std::string& given, const char* what) const {
        throw UsageError(current_ + " needs " + what + ", got '" + given + "'");
    }

    double seconds(const char* what) {
        const std::string& text = value(what);
        std::optional<double> number = decimal(text);
        if (!number || *number < 0) {
            bad(text, what);
        }
        return *number;
    }
    PixelSize size() {
        const char* what = "a size WIDTHxHEIGHT in pixels, e.g. 1280x720";
        const std::string& text = value(what);
        // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second
        // part is "720x2", which wholeNumber refuses, and "x720" fails on its empty width.
        std::size_t x = text.find('x');
        if (x == std::string::npos) {
            bad(text, what);
        }
        auto width = wholeNumber<int>(text.substr(0, x));
        auto height = wholeNumber<int>(text.substr(x + 1));
        if (!width || !height || *width < 1 || *height < 1 || *width > kLargestScreenSide ||
            *height > kLargestScreenSide) {
            bad(text, what);
        }
        return {*width, *height};
    }

private:
    // A reference, not a copy: the caller's vector must outlive the reader and the strings that
    // value() returns.
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    std::string current_;
};

using OptionReader = std::function<void(ArgumentReader&, CommandLine&)>;

// The table is built on the first call and shared afterwards. A new option needs an entry here and
// a line in usageText(). Since each entry simply assigns its field, the last use of a repeated
// option wins.
const std::map<std::string, OptionReader>& optionReaders() {
    static const std::map<std::string, OptionReader> readers = {
        {"--help", [](ArgumentReader&, CommandLine& c) { c.help = true; }},
        {"-h", [](ArgumentReader&, CommandLine& c) { c.help = true; }},
        {"--version", [](ArgumentReader&, CommandLine& c) { c.version = true; }},
        {"--headless", [](ArgumentReader&, CommandLine& c) { c.headless = true; }},
        {"--data-dir",
         [](ArgumentReader& r, CommandLine& c) { c.dataDir = r.value("a directory"); }},
        {"--content",
         [](ArgumentReader& r, CommandLine& c) { c.contentRoot = r.value("a directory"); }},
        {"--scene", [](ArgumentReader& r, CommandLine& c) { c.scene = r.value("a scene name"); }},
        {"--fps",
         [](ArgumentReader& r, CommandLine& c) {
             const char* what = "a whole number of frames per second from 1 to 1000";
             const std::string& text = r.value(what);
             auto fps = wholeNumber<int>(text);
             if (!fps || *fps < 1 || *fps > 1000) {
                 r.bad(text, what);
             }
             c.framesPerSecond = *fps;
         }},
        {"--screen", [](ArgumentReader& r, CommandLine& c) { c.screen = r.size(); }},
        {"--seconds",
         [](ArgumentReader& r, CommandLine& c) {
             c.seconds = r.seconds("a length of game time in seconds (0 or more)");
         }},
        {"--frames",
         [](ArgumentReader& r, CommandLine& c) {
             const char* what = "a whole number of frames (0 or more)";
             const std::string& text = r.value(what);
             auto frames = wholeNumber<long long>(text);
             if (!frames || *frames < 0) {
                 r.bad(text, what);
             }
             c.frames = *frames;
         }},
        {"--input",
         [](ArgumentReader& r, CommandLine& c) { c.inputFile = r.value("an input script file"); }},
        {"--log",
         [](ArgumentReader& r, CommandLine& c) {
             c.logFile = r.value("a file, or '-' for standard output");
         }},
        {"--state", [](ArgumentReader& r, CommandLine& c) { c.stateFile = r.value("a file"); }},
        {"--seed",
         [](ArgumentReader& r, CommandLine& c) {
             const char* what = "a whole number of 0 or more";
             const std::string& text = r.value(what);
             auto seed = wholeNumber<std::uint64_t>(text);
             // No test for negatives is needed: from_chars takes no minus sign for an unsigned
             // type, so "-1" already comes back empty.
             if (!seed) {
                 r.bad(text, what);
             }
             c.seed = *seed;
         }},
        {"--strict", [](ArgumentReader&, CommandLine& c) { c.strict = true; }},
        {"--screenshot",
         [](ArgumentReader& r, CommandLine& c) { c.screenshotFile = r.value("a PNG file"); }},
        {"--at",
         [](ArgumentReader& r, CommandLine& c) {
             c.screenshotAt = r.seconds("a game time in seconds (0 or more)");
         }},
        {"--window",
         [](ArgumentReader& r, CommandLine& c) {
             // size() throws on a bad value, so windowGiven is set only together with a valid
             // size.
             c.window = r.size();
             c.windowGiven = true;
         }},
        {"--fullscreen", [](ArgumentReader&, CommandLine& c) { c.fullscreen = true; }},
        {"--vsync",
         [](ArgumentReader& r, CommandLine& c) {
             const std::string& text = r.value("on or off");
             if (text != "on" && text != "off") {
                 r.bad(text, "on or off");
             }
             c.vsync = text == "on";
         }},
    };
    return readers;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    ArgumentReader reader(arguments);
    bool screenshotTimeGiven = false;
    while (reader.more()) {
        // Refers to the reader's stored name, which stays unchanged until the next option() call;
        // reading values does not touch it, so it still holds for the "--at" test below.
        const std::string& option = reader.option();
        auto found = optionReaders().find(option);
        if (found == optionReaders().end()) {
            // Only a leading dash makes it an option in the message: "-x" is an unknown option,
            // "x" an unexpected argument.
            throw UsageError(option.rfind('-', 0) == 0 ? "unknown option " + option
                                                       : "unexpected argument '" + option + "'");
        }
        found->second(reader, line);
        // Remembered separately because screenshotAt is 0 by default and could not be told from an
        // explicit "--at 0".
        screenshotTimeGiven = screenshotTimeGiven || option == "--at";
    }
    // These checks wait until all arguments are read, so the order of the options does not matter.
    // Both fields are optionals, so "--frames 0" counts as given.
    if (line.seconds && line.frames) {
        throw UsageError("give --seconds or --frames, not both");
    }
    if (screenshotTimeGiven && !line.screenshotFile) {
        throw UsageError("--at sets the time of a --screenshot; give --screenshot FILE too");
    }
    // Covers only the explicit flag; whether a window can really be opened is found out later, in
    // chooseBackend.
    if (line.screenshotFile && line.headless) {
        throw UsageError("--screenshot needs a window, and --headless draws nothing");
    }
    // The default is "Menu", so only an explicitly empty argument gets here.
    if (line.scene.empty()) {
        throw UsageError("--scene needs a scene name, got ''");
    }
    return line;
}

// The defaults quoted in this text are typed by hand, so a change to one in CommandLine must be
// repeated here.
std::string usageText() {
    return R"(Usage: afterhours [OPTIONS]

Plays in a window, starting in the "Menu" scene. Without a display (or with --headless) the game
runs with no window or sound device, a fixed frame time, and repeats exactly.

  --headless                no window or audio device; fixed frame time; deterministic
  --data-dir DIR            the per-user persistent data directory (where the save file lives)
  --content DIR             content root (default: the content/ folder of the source tree)
  --scene NAME              first scene (default Menu)
  --fps N                   headless frame rate (default 60)
  --screen WxH              headless screen size in pixels (default 1280x720)
  --seconds S | --frames N  stop after that much game time (a headless run with an input
                            script and neither stops after the script's last event)
  --input FILE              scripted input, one event per line (see README.md)
  --log FILE                the debug log, '-' for standard output (default: warnings and
                            errors to standard error)
  --state FILE              write a JSON dump of the game state when the run ends
  --seed N                  random seed (headless default 0)
  --strict                  an error line in the log fails the run
  --screenshot FILE --at S  (window only) save the frame drawn at game time S as PNG
  --window WxH              window size (default: as the player left it, else 1280x720)
  --fullscreen              full-screen window
  --vsync on|off            wait for the display between frames (default on)
  --version                 the game's version
  --help                    this text

Exit codes: 0 done, 1 the run failed (an expect missed, a scripted target was missing, an error
line under --strict, the first scene did not load), 2 bad arguments or a bad input script.
)";
}

} // namespace app
