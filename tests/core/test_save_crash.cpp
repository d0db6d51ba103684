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
    // Every kill met the writer at work: each round's file is newer than the last one's.
    EXPECT_EQ(result.advanced, kills);
}

} // namespace
