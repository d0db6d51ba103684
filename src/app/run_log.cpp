/*
 * Routes the engine's log for as long as a RunLog lives. The constructor picks a sink from the
 * destination (none, "-" or a file name) and installs it in place of the current one, which the
 * destructor puts back. Each sink shapes its entries with formatLine, so the outputs differ in
 * where lines go and which are kept, not in how they look.
 */
#include "app/run_log.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <chrono>

namespace {
// clang-format off
EM_JS(void, afterhours_console_write, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.log(text);
});
// clang-format on

int consoleLevel(engine::LogLevel level) {
    // These numbers are the ones afterhours_console_write tests: 2 for errors, 1 for warnings,
    // anything else for plain lines.
    return level == engine::LogLevel::Error ? 2 : level == engine::LogLevel::Warning ? 1 : 0;
}
// clang-format off
// clang-format on

double steadySeconds() {
    // A steady clock does not jump when the system time is changed, so the budget sees true
    // intervals.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace
#endif

namespace app {

RunLog::RunLog(const std::optional<std::string>& destination) {
    engine::Log::Sink sink;
    if (!destination) {
#ifdef __EMSCRIPTEN__
        // A player's bug report from a phone has the browser console and nothing else.
        sink = [this](engine::LogLevel level, std::string_view text) {
            // Held through the writes as well, so a notice of left-out lines stays next to the
            // line that follows it.
            std::lock_guard lock(consoleMutex_);
            ConsoleBudget::Verdict verdict = consoleBudget_.admit(level, steadySeconds());
            // The notice is written even when the current line is itself held back.
            if (verdict.leftOutBefore > 0) {
                afterhours_console_write(0,
                                         ("(" + std::to_string(verdict.leftOutBefore) +
                                          " log lines left out of the console: too many at once)")
                                             .c_str());
            }
            if (verdict.show) {
                afterhours_console_write(consoleLevel(level), formatLine(level, text).c_str());
            }
        };
#else
        sink = [](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) {
                std::cerr << formatLine(level, text) << '\n';
            }
        };
#endif
    } else if (*destination == "-") {
        sink = [](engine::LogLevel level, std::string_view text) {
            std::cout << formatLine(level, text) << '\n';
        };
    } else {
        // Binary mode keeps line ends as a single \n on every platform.
        file_.open(*destination, std::ios::out | std::ios::trunc | std::ios::binary);
        // Thrown before setSink below, so a file that does not open leaves the previous sink in
        // place.
        if (!file_) {
            throw std::runtime_error("cannot write the log file " + *destination + ": " +
                                     std::strerror(errno));
        }
        // Flushed line by line, so that the log of a run that crashes ends where it crashed.
        sink = [this](engine::LogLevel level, std::string_view text) {
            file_ << formatLine(level, text) << std::endl;
        };
    }
    // The browser and file sinks capture this object, which is why it must not be copied and must
    // live until the destructor has replaced them.
    previous_ = engine::Log::setSink(std::move(sink));
}

RunLog::~RunLog() {
    std::cout.flush();
    // Runs before the members are destroyed, so the installed sink does not outlast the file it
    // writes to.
    engine::Log::setSink(std::move(previous_));
}

std::string RunLog::formatLine(engine::LogLevel level, std::string_view text) {
    std::string line;
    switch (level) {
    case engine::LogLevel::Warning:
        line = "Warning: ";
        break;
    case engine::LogLevel::Error:
        line = "Error: ";
        break;
    case engine::LogLevel::Info:
        break;
    }
    // One entry, one line: readers of the log go line by line.
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace app
