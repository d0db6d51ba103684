/*
 * Holds the arithmetic of the loading bars, apart from any scene object.
 */
#include "frontend/loading_text.hpp"

#include <cmath>

std::string loadingPercentText(float fillAmount) {
    if (std::isnan(fillAmount)) {
        fillAmount = 0;
    }
    // lround rounds halves away from zero: 0.125 gives 12.5 and shows "13%".
    return std::to_string(std::lround(static_cast<double>(fillAmount) * 100.0)) + "%";
}

float advanceLoadingFill(float fillAmount, float frameTime, float loadTime) {
    if (!(loadTime > 0)) {
        return 1;
    }
    // Half a second of a load of 4 takes 0.25 to 0.375.
    return fillAmount + frameTime / loadTime;
}
