/*
 * Gives the story levels their names for content and keeps one pending level for the run. The
 * pending level lives in the runtime's services, so whoever sets it and whoever reads it later
 * need not know each other.
 */
#include "core/current_level.hpp"

#include "platform/content/field.hpp"
#include "platform/runtime.hpp"

namespace {
// Ties each name to its value; SoundsManager also reads the names back for its warning about a
// clip that a group lacks. A level added to the enum needs a row here to have a name.
const engine::EnumRegistration<CURRENT_LEVEL>
    levelNames("CURRENT_LEVEL", {{"LEVEL_0_0", CURRENT_LEVEL::LEVEL_0_0},
                                 {"LEVEL_0", CURRENT_LEVEL::LEVEL_0},
                                 {"LEVEL_1", CURRENT_LEVEL::LEVEL_1},
                                 {"LEVEL_2", CURRENT_LEVEL::LEVEL_2},
                                 {"LEVEL_3", CURRENT_LEVEL::LEVEL_3},
                                 {"LEVEL_4", CURRENT_LEVEL::LEVEL_4},
                                 {"LEVEL_5", CURRENT_LEVEL::LEVEL_5},
                                 {"LEVEL_6", CURRENT_LEVEL::LEVEL_6},
                                 {"LEVEL_2_1", CURRENT_LEVEL::LEVEL_2_1},
                                 {"LEVEL_3_1", CURRENT_LEVEL::LEVEL_3_1},
                                 {"LEVEL_7", CURRENT_LEVEL::LEVEL_7},
                                 {"LEVEL_END", CURRENT_LEVEL::LEVEL_END},
                                 {"LEVEL_SOUNDS", CURRENT_LEVEL::LEVEL_SOUNDS},
                                 {"INVENTORY_SOUNDS", CURRENT_LEVEL::INVENTORY_SOUNDS},
                                 {"NONE", CURRENT_LEVEL::NONE},
                                 {"LEVEL_6_1", CURRENT_LEVEL::LEVEL_6_1},
                                 {"LEVEL_8", CURRENT_LEVEL::LEVEL_8}});
} // namespace

namespace {
struct PendingLevelValue {
    // What get() returns until a level has been set.
    CURRENT_LEVEL level = CURRENT_LEVEL::LEVEL_0_0;
};
} // namespace

// Reading does not clear the value, so repeated calls give the same level until the next set().
CURRENT_LEVEL PendingLevel::get() {
    return engine::Runtime::current().services().value<PendingLevelValue>().level;
}

// Holds a single level, not a queue: setting LEVEL_2 and then LEVEL_3 leaves LEVEL_3.
void PendingLevel::set(CURRENT_LEVEL level) {
    engine::Runtime::current().services().value<PendingLevelValue>().level = level;
}
