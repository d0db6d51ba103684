#include "app/console_budget.hpp"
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

TEST(ConsoleBudget, AFloodIsCutToABurstAndAFewASecondAndTheLeftOutAreCounted) {
    using engine::LogLevel;
    app::ConsoleBudget budget;
    // A line every frame for ten seconds at 60 frames a second.
    int shown = 0;
    int told = 0;
    for (int frame = 0; frame < 600; ++frame) {
        app::ConsoleBudget::Verdict verdict = budget.admit(LogLevel::Info, frame / 60.0);
        shown += verdict.show ? 1 : 0;
        told += verdict.leftOutBefore;
    }
    const int allowed = static_cast<int>(app::ConsoleBudget::kBurstLines +
                                         10 * app::ConsoleBudget::kLinesPerSecond);
    EXPECT_LE(shown, allowed + 1);
    EXPECT_GE(shown, allowed - 2);
    // The count of what was left out is told with the next line that passes.
    EXPECT_EQ(shown + told + budget.admit(LogLevel::Info, 20).leftOutBefore, 600);

    // Spent: a warning waits for the budget, an error never does.
    for (int i = 0; i < 300; ++i) {
        budget.admit(LogLevel::Info, 20);
    }
    EXPECT_FALSE(budget.admit(LogLevel::Warning, 20).show);
    app::ConsoleBudget::Verdict error = budget.admit(LogLevel::Error, 20);
    EXPECT_TRUE(error.show);
    EXPECT_GT(error.leftOutBefore, 0);
    // A quiet while fills it again.
    EXPECT_TRUE(budget.admit(LogLevel::Info, 20.5).show);
}

} // namespace
