// Soak run of the save file's crash safety: kills a rewriting process many times and prints how
// many of the files it left behind were bad (the goal is 0).
//
//   save_crash_soak [KILLS] [SEED]        defaults: 10000 kills, seed 1
//
// Exits 0 when no file was bad, 1 otherwise. Works in a temporary directory of its own.

#include "save_crash_soak.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (kills <= 0) {
        std::cerr << "usage: save_crash_soak [KILLS] [SEED]\n";
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "save-crash-soak-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
        std::cerr << "cannot create a temporary directory\n";
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    save_crash_soak::Result result = save_crash_soak::run(dir, kills, seed);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::filesystem::remove_all(dir);

    for (const std::string& fault : result.faults) {
        std::cout << "fault: " << fault << "\n";
    }
    std::cout << "kills: " << result.kills << " of " << kills << "\n"
              << "kills while the writer had advanced: " << result.advanced << "\n"
              << "bad files: " << result.badFiles << "\n"
              << "seconds: " << seconds << "\n";
    return result.badFiles == 0 && result.kills == kills ? 0 : 1;
}
