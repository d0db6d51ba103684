#include "../../bench/save_crash_soak.hpp"
#include "temp_data_dir.hpp"

#include <gtest/gtest.h>

namespace {

// A writer process is killed with SIGKILL at random moments while it rewrites the save; every
// file left behind must be a whole state that it wrote. bench/save_crash_soak runs many more.
TEST(SaveCrash, AKilledWriterNeverLeavesATornSave) {
    TempDataDir data;
    const int kills = 300;
    save_crash_soak::Result result = save_crash_soak::run(data.path(), kills, 20261222);

    for (const std::string& fault : result.faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(result.kills, kills);
    EXPECT_EQ(result.badFiles, 0);
    // Most kills must land while the writer is busy, or the test proves nothing.
    EXPECT_GT(result.advanced, kills / 2);
}

} // namespace
