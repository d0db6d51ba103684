#include "app/run_log.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace app {

RunLog::RunLog(const std::optional<std::string>& destination) {
    engine::Log::Sink sink;
    if (!destination) {
        sink = [](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::Info) {
                std::cerr << formatLine(level, text) << '\n';
            }
        };
    } else if (*destination == "-") {
        sink = [](engine::LogLevel level, std::string_view text) {
            std::cout << formatLine(level, text) << '\n';
        };
    } else {
        file_.open(*destination, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!file_) {
            throw std::runtime_error("cannot write the log file " + *destination + ": " +
                                     std::strerror(errno));
        }
        // Flushed line by line, so that the log of a run that crashes ends where it crashed.
        sink = [this](engine::LogLevel level, std::string_view text) {
            file_ << formatLine(level, text) << std::endl;
        };
    }
    previous_ = engine::Log::setSink(std::move(sink));
}

RunLog::~RunLog() {
    std::cout.flush();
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
