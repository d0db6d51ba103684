#pragma once

#include "core/temp_data_dir.hpp"
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace app_test {

struct GameRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readOrEmpty(const std::string& path) {
    return engine::readTextFile(path).value_or("");
}

// Runs the game binary with these arguments in a scratch directory of its own, headless, with
// the data directory inside it, and collects its exit code and output.
class GameProcess {
public:
    std::string file(const std::string& name) const { return dir_.file(name); }
    void write(const std::string& name, const std::string& text) const {
        engine::writeTextFileAtomically(file(name), text);
    }

    // The arguments every run gets: headless on the test content, data kept in the scratch dir.
    std::vector<std::string> base(const std::string& scene = "app_tiny") const {
        return {"--headless", "--content", AFTERHOURS_TEST_CONTENT, "--scene", scene,
                "--data-dir", file("data")};
    }

    GameRun run(std::vector<std::string> arguments) const {
        std::string outPath = file("stdout.txt"), errPath = file("stderr.txt");
        pid_t pid = ::fork();
        if (pid == 0) {
            int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(AFTERHOURS_GAME_BINARY)};
            for (std::string& argument : arguments) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            ::execv(AFTERHOURS_GAME_BINARY, argv.data());
            ::_exit(127);
        }
        GameRun result;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        result.out = readOrEmpty(outPath);
        result.err = readOrEmpty(errPath);
        return result;
    }

private:
    TempDir dir_;
};

} // namespace app_test
