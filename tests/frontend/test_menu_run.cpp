// The menu scene played headless by the game binary, as a player would start the game.

#include "../app/game_process.hpp"
#include "core/save_manager.hpp"
#include "platform/files.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using testing::HasSubstr;

// A finished save resting in "apt_1", as the data directory holds it after an earlier game.
void writeFinishedSave(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    // Points this process's save store at the folder the game will be given. It must come before
    // initSave, or the save would be written elsewhere.
    engine::setPersistentDataPath(dataDir);
    SaveManager::getInstance().initSave();
    SaveManager::getInstance().updateAptName("apt_1");
    SaveManager::getInstance().setFinished(true);
    engine::setPersistentDataPath("");
}

// The game runs as a process of its own, so the save reaches it only through the data folder. The
// click at 0.5 s plus the one-second wait puts the scene change near 1.5 s, hence Menu at 1.45 and
// Apartment at 1.6. The saved case begins with a finished game, so finding finished false shows
// that the start cleared it while keeping the room.
TEST(MenuRun, TheStartButtonLeadsIntoTheGameSceneAndTheSavedRoom) {
    struct Case {
        const char* title;
        bool saved;
        std::string room;
    };
    for (const Case& c : {Case{"continues the saved room", true, "apt_1"},
                          Case{"a first run starts from the first room", false, "apt_0_0"}}) {
        SCOPED_TRACE(c.title);
        app_test::GameProcess game;
        if (c.saved) {
            writeFinishedSave(game.file("data"));
        }
        game.write("input.txt", "at 0.5 click StartButton\n"
                                "at 1.45 expect scene Menu\n"
                                "at 1.6 expect scene Apartment\n"
                                "at 2.5 expect room " +
                                    c.room +
                                    "\n"
                                    "at 2.5 expect save.aptName " +
                                    c.room +
                                    "\n"
                                    "at 2.5 expect save.finished false\n");
        // The run lasts 3 s so that the last checks, at 2.5 s, are reached.
        auto run = game.run({"--headless", "--content", AFTERHOURS_TEST_CONTENT "/frontend_game",
                             "--scene", "Menu", "--data-dir", game.file("data"), "--seconds", "3",
                             "--input", game.file("input.txt"), "--log", game.file("run.log"),
                             "--strict"});
        // Read before the exit code is checked, so that a failure prints the game's log.
        const std::string log = app_test::readOrEmpty(game.file("run.log"));
        EXPECT_EQ(run.exitCode, 0) << run.err << "\n" << log;
        EXPECT_THAT(log, HasSubstr("Scene loaded: Apartment"));
    }
}

} // namespace
