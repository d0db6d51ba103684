#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to one sink chosen by the application (a file, standard output, a test's
// capture); without a sink they are dropped. Error lines are counted for the state dump.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Replaces the sink and returns the previous one, so that a test can restore it.
    static Sink setSink(Sink sink);
    static int errorCount();
    static void resetErrorCount();
};

// Collects log lines while it lives; tests use it to assert on exact lines.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    int countAt(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace engine
