#include "story/level_scenario.hpp"

CURRENT_LEVEL LevelScenario::currentlevel = CURRENT_LEVEL::LEVEL_0_0;
