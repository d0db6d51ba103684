/*
 * A token bucket: the time since the previous call refills it up to the burst size, and each shown
 * line takes one token.
 */
#include "app/console_budget.hpp"

#include <algorithm>

namespace app {

ConsoleBudget::Verdict ConsoleBudget::admit(engine::LogLevel level, double nowSeconds) {
    if (started_) {
        lines_ = std::min(kBurstLines,
                          lines_ + std::max(0.0, nowSeconds - lastSeconds_) * kLinesPerSecond);
    }
    started_ = true;
    lastSeconds_ = nowSeconds;
    if (level != engine::LogLevel::Error && lines_ < 1) {
        ++leftOut_;
        return {};
    }
    // An error may pass with less than one token left, so stop at zero.
    lines_ = std::max(0.0, lines_ - 1);
    Verdict verdict{true, leftOut_};
    leftOut_ = 0;
    return verdict;
}

} // namespace app
