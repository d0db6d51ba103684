// Runs the game binary headless on the game's own content and collects what the run left: its
// exit code, the state dump and the log.

#pragma once

#include "../core/temp_data_dir.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct GameRun {
    int exitCode = -1;
    nlohmann::json state;
    std::string log;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The per-user data directory of the runs in `dir`, where the save file lives.
inline std::string dataDirOf(const TempDir& dir) {
    return dir.file("data");
}

inline GameRun runGame(const TempDir& dir, const std::string& arguments) {
    const std::string state = dir.file("state.json");
    const std::string log = dir.file("run.log");
    std::string command = std::string(AFTERHOURS_GAME_BINARY) + " --headless --strict --content " +
                          AFTERHOURS_GAME_CONTENT + " --data-dir " + dataDirOf(dir) + " --state " +
                          state + " --log " + log + " " + arguments + " > " + dir.file("out.txt") +
                          " 2>&1";
    GameRun run;
    int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string stateText = readAll(state);
    if (!stateText.empty()) {
        run.state = nlohmann::json::parse(stateText);
    }
    run.log = readAll(log) + readAll(dir.file("out.txt"));
    return run;
}

// The arguments that play one of the scripts beside this file for `seconds` of game time.
inline std::string script(const std::string& name, double seconds) {
    return "--seconds " + std::to_string(seconds) + " --input " + AFTERHOURS_SOURCE_DIR +
           "/tests/e2e/" + name;
}
