// What a run of the game remembers lives with its runtime: a second game in one process, or a
// test's fresh runtime, starts with no remark said and the breathing nod at rest.
#include "platform/runtime.hpp"
#include "player/player_manager.hpp"
#include "world/closeup_remark.hpp"
#include "world/look_remark.hpp"
#include "world/remark_line.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FreshRuntime, StartsWithNoRemarkSaidAndTheBreathAtRest) {
    {
        engine::Runtime first;
        RemarksSaid::of<CloseupRemark>().add("PC");
        RemarksSaid::of<LookRemark>().add("Knife");
        PlayerManager::t() = 0.7f;
        EXPECT_TRUE(RemarksSaid::of<CloseupRemark>().contains("PC"));
        EXPECT_FALSE(RemarksSaid::of<LookRemark>().contains("PC")) << "each kind keeps its own";
    }
    engine::Runtime second;
    EXPECT_TRUE(RemarksSaid::of<CloseupRemark>().empty());
    EXPECT_TRUE(RemarksSaid::of<LookRemark>().empty());
    EXPECT_EQ(PlayerManager::t(), 0.0f);
}

} // namespace
