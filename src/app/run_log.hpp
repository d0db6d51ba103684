#pragma once

#include "app/console_budget.hpp"
#include "platform/log.hpp"

#include <fstream>
#include <mutex>
#include <optional>
#include <string>

namespace app {

// Where the debug log goes for one run: every line to a file or to standard output (--log), or
// by default only warnings and errors to standard error. Lines carry no wall-clock time, so the
// same headless run writes the same log byte for byte. In a browser the default is every line to
// its console by level, within a budget. Restores the previous sink when it ends.
class RunLog {
public:
    // Throws std::runtime_error naming the file when it cannot be written.
    explicit RunLog(const std::optional<std::string>& destination);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // One log entry as it is written: information lines plain, the others with their level,
    // line breaks inside an entry written as \n so that every entry stays one line.
    static std::string formatLine(engine::LogLevel level, std::string_view text);

private:
    std::ofstream file_;
    std::mutex consoleMutex_;
    ConsoleBudget consoleBudget_;
    engine::Log::Sink previous_;
};

} // namespace app
