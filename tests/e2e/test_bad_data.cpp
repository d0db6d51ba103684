// The game binary started from the menu with a damaged save or an unusable data folder: each
// case ends in a playable room, with one warning naming the save file, and keeps what was there.

#include "game_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Gives balanced brackets, so a depth of 2 is "[[]]": well-formed JSON whose only trouble is its
// depth.
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct BadData {
    const char* title;
    // Runs before the game starts and may leave a file, a folder or a save at the data path.
    std::function<void(const std::string& dataDir)> make;
    const char* room; // where the start from the menu leads
    // False in the cases that write no gamesave.save, as there is nothing to keep.
    bool setAside;    // the save is kept as gamesave.save.corrupt
};

// Searching backwards from position 0 can only match at the start of the line, so this is a prefix
// test. A line counts once however often `part` occurs in it.
int countLines(const std::string& log, const std::string& start, const std::string& part) {
    int count = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        count += line.rfind(start, 0) == 0 && line.find(part) != std::string::npos;
    }
    return count;
}

void writeSave(const std::string& dataDir, const std::string& text) {
    fs::create_directories(dataDir);
    // The temporary stream closes at the end of the statement, so the save is fully written before
    // the game is launched.
    std::ofstream(dataDir + "/gamesave.save", std::ios::binary) << text;
}

TEST(BadData, EveryDamagedSaveOrDataFolderStillEndsInAPlayableRoom) {
    const std::vector<BadData> cases = {
        {"a number beyond a double",
         [](const std::string& d) {
             // The largest double is about 1.8e308, so 1e400 is valid JSON text that does not fit.
             writeSave(d, R"({"aptName":"apt_5","phoneImageIndex":1e400})");
         },
         "apt_0_0", true},
        {"deep nesting in a known field",
         [](const std::string& d) { writeSave(d, R"({"itemsList":)" + nested(50000) + "}"); },
         "apt_0_0", true},
        {"a field of 5 MB",
         [](const std::string& d) {
             writeSave(d, R"({"aptName":")" + std::string(5 << 20, 'a') + R"("})");
         },
         "apt_0_0", true},
        {"a room without a template",
         [](const std::string& d) { writeSave(d, R"({"aptName":"apt_99"})"); }, "apt_0_0", true},
        {"a room name that is a path",
         [](const std::string& d) { writeSave(d, R"({"aptName":"../scenes/Menu"})"); }, "apt_0_0",
         true},
        {"a data folder that is a regular file",
         [](const std::string& d) { std::ofstream(d) << "a file"; }, "apt_0_0", false},
        {"a directory where the temporary save goes",
         [](const std::string& d) { fs::create_directories(d + "/gamesave.save.tmp"); }, "apt_0_0",
         false},
    };
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.title);
        // A new directory for each case keeps one case's save and log out of the next.
        TempDir dir;
        const std::string data = dataDirOf(dir);
        c.make(data);
        GameRun run = runGame(dir, script("start_game.input", 4));
        // A failure here ends the whole test, leaving later cases unrun. The log is cut because it
        // might hold a huge field.
        ASSERT_EQ(run.exitCode, 0) << run.log.substr(0, 2000);
        EXPECT_EQ(run.state["room"], c.room);
        EXPECT_EQ(run.state["errors"], 0);
        // The match is on part of the name, so a warning about gamesave.save.tmp counts too. A
        // repeated warning fails as surely as a missing one.
        EXPECT_EQ(countLines(run.log, "Warning: ", "gamesave.save"), 1) << run.log.substr(0, 2000);
        EXPECT_EQ(fs::exists(data + "/gamesave.save.corrupt"), c.setAside);
        // The 5 MB field alone is 5242880 characters, so echoing it even once would break this
        // limit.
        EXPECT_LT(run.log.size(), 100000u) << "no bad value is written out whole";
    }
}

} // namespace
