#pragma once

#include "platform/log.hpp"

namespace app {

// Keeps the browser console readable when something logs every frame: a burst of lines passes
// (a start-up says a lot), then a steady few a second; lines beyond are left out and counted,
// and the count is told with the next line that passes. Errors always pass.
class ConsoleBudget {
public:
    static constexpr double kBurstLines = 200;
    static constexpr double kLinesPerSecond = 10;

    struct Verdict {
        bool show = false;
        // Lines left out since the last one shown, told before this one.
        int leftOutBefore = 0;
    };

    // `nowSeconds` from any steady clock.
    Verdict admit(engine::LogLevel level, double nowSeconds);

private:
    double lines_ = kBurstLines;
    double lastSeconds_ = 0;
    bool started_ = false;
    int leftOut_ = 0;
};

} // namespace app
