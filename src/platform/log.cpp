/*
 * Routes log lines through one process-wide sink and keeps a running count of errors. LogCapture
 * swaps itself in as the sink on construction and puts the previous one back on destruction, so
 * nested captures must end in reverse order.
 */
#include "platform/log.hpp"

#include <algorithm>

namespace engine {

namespace {

// A function-local static is built on first use, so logging during static initialization elsewhere
// finds a constructed sink.
Log::Sink& sink() {
    static Log::Sink current;
    return current;
}

int& errors() {
    static int count = 0;
    return count;
}

} // namespace

void Log::info(std::string_view line) {
    write(LogLevel::Info, line);
}
void Log::warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
void Log::error(std::string_view line) {
    write(LogLevel::Error, line);
}

void Log::write(LogLevel level, std::string_view line) {
    // Counting comes before the sink check, so errors dropped for lack of a sink still count.
    if (level == LogLevel::Error) {
        ++errors();
    }
    if (sink()) {
        sink()(level, line);
    }
}

Log::Sink Log::setSink(Sink next) {
    Sink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

int Log::errorCount() {
    return errors();
}
void Log::resetErrorCount() {
    errors() = 0;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why captures can't be copied.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

int LogCapture::countAt(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.level == level; }));
}

} // namespace engine
