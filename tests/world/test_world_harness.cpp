// The game binary on the world's small test apartment: a scripted tap on a door walks through it,
// and the save file names the next room.

#include "../core/temp_data_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

TEST(WorldHarness, ATappedDoorLeadsIntoTheNextRoomAndTheSaveFollows) {
    TempDir dir;
    {
        std::ofstream script(dir.file("walk.input"));
        script << "at 0.5 expect room apt_0_0\n"
                  "at 1.5 tap-object Door_apt_1\n"
                  "at 6.0 expect room apt_1\n"
                  "at 6.0 expect save.aptName apt_1\n"
                  "at 6.0 expect control true\n";
    }
    std::string command = std::string(AFTERHOURS_GAME_BINARY) + " --headless --strict --content " +
                          AFTERHOURS_TEST_CONTENT + "/world --scene world_apartment --data-dir " +
                          dir.file("data") + " --seconds 6.5 --input " + dir.file("walk.input") +
                          " > " + dir.file("out.txt") + " 2>&1";
    int status = std::system(command.c_str());
    std::ifstream out(dir.file("out.txt"));
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
}

} // namespace
