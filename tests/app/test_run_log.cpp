#include "app/run_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RunLog, EveryEntryIsOneLineWithItsLevel) {
    struct Case {
        engine::LogLevel level;
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {engine::LogLevel::Info, "All managers started up", "All managers started up"},
        {engine::LogLevel::Warning, "No sound device", "Warning: No sound device"},
        {engine::LogLevel::Error, "Failure in A.B.tick: X: y", "Error: Failure in A.B.tick: X: y"},
        {engine::LogLevel::Error, "first\nsecond\r\n", "Error: first\\nsecond\\r\\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::RunLog::formatLine(c.level, c.text), c.line);
    }
}

} // namespace
