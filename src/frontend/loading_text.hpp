#pragma once

#include <string>

// The percentage a loading bar shows for its fill amount: a whole number and "%" ("0%".."100%").
std::string loadingPercentText(float fillAmount);

// The fill a bar reaches after `frameTime` more seconds of a load timed to `loadTime`; a load
// time of zero or less shows the bar full at once rather than dividing by it.
float advanceLoadingFill(float fillAmount, float frameTime, float loadTime);
