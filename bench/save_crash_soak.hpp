#pragma once

// Kills a process that keeps rewriting the save file, at random moments, and checks after each
// kill that the file still parses and holds one of the states that were written. Shared by the
// unit test (a few hundred kills) and the standalone soak program (thousands).

#include "core/save_codec.hpp"
#include "core/save_manager.hpp"
#include "platform/files.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace save_crash_soak {

struct Result {
    int kills = 0;                   // children that died by SIGKILL
    int badFiles = 0;                // files that did not parse or held no state that was written
    int advanced = 0;                // kills after which the file held a newer state than before
    std::vector<std::string> faults; // the first few bad files, described
};

// The room name of write number n; its length changes from write to write, so that a file torn
// at any point cannot pass for another state.
inline std::string stateName(long n) {
    return "state_" + std::to_string(n) + "_" + std::string(static_cast<size_t>(n % 1500), 'x');
}

// The number of the write that the file holds (0 for the initial save), or nothing with `fault`
// set when the file is not a state that the writer produced.
inline std::optional<long> writeNumberOf(const std::string& text, std::string& fault) {
    Save save;
    try {
        save = parseSave(text);
    } catch (const SaveFormatError& error) {
        fault = error.what();
        return std::nullopt;
    }
    Save expected = SaveManager::initialSave();
    long n = 0;
    if (save.aptName != expected.aptName) {
        if (save.aptName.rfind("state_", 0) != 0) {
            fault = "unknown room name " + save.aptName.substr(0, 40);
            return std::nullopt;
        }
        try {
            n = std::stol(save.aptName.substr(6));
        } catch (const std::exception&) {
            fault = "unknown room name " + save.aptName.substr(0, 40);
            return std::nullopt;
        }
        expected.aptName = stateName(n);
    }
    if (text != serializeSave(expected)) {
        fault = "content differs from write " + std::to_string(n);
        return std::nullopt;
    }
    return n;
}

// Writes states first, first+1, ... through the store until killed, sending one byte to
// `progress` after each write.
[[noreturn]] inline void rewriteForever(long first, int progress) {
    try {
        const char written = 1;
        for (long n = first;; ++n) {
            SaveManager::getInstance().updateAptName(stateName(n));
            if (::write(progress, &written, 1) != 1) {
                _exit(4);
            }
        }
    } catch (...) {
        _exit(3);
    }
}

// Runs `kills` rounds in `dataDir` (which it points the store at). Each round forks a writer,
// waits for its first write, so that the kill always meets it at work, and kills it after a
// random delay of up to a few writes.
inline Result run(const std::string& dataDir, int kills, unsigned seed) {
    using Clock = std::chrono::steady_clock;
    engine::setPersistentDataPath(dataDir);
    SaveManager& store = SaveManager::getInstance();
    store.initSave();
    const std::string path = SaveManager::savePath();

    // Measure one write so that the random kill moments spread over a few of them.
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i) {
        store.updateAptName(SaveManager::initialSave().aptName);
    }
    const auto writeTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 10;

    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayMicros(0, 4 * writeTime.count() + 200);
    Result result;
    long lastSeen = 0;
    for (int round = 0; round < kills; ++round) {
        int progress[2];
        if (::pipe(progress) != 0) {
            result.faults.push_back("pipe failed");
            break;
        }
        pid_t child = ::fork();
        if (child < 0) {
            result.faults.push_back("fork failed");
            break;
        }
        if (child == 0) {
            ::close(progress[0]);
            rewriteForever(lastSeen + 1, progress[1]);
        }
        ::close(progress[1]);
        char first = 0;
        while (::read(progress[0], &first, 1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        ::close(progress[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++result.kills;
        } else if (result.faults.size() < 5) {
            result.faults.push_back("writer ended on its own with status " +
                                    std::to_string(status));
        }

        std::string fault;
        std::optional<std::string> text;
        try {
            text = engine::readTextFile(path);
        } catch (const engine::FileError& error) {
            fault = error.what();
        }
        std::optional<long> n;
        if (text) {
            n = writeNumberOf(*text, fault);
        } else if (fault.empty()) {
            fault = "the save file is gone";
        }
        if (n && *n < lastSeen) {
            fault =
                "went back from write " + std::to_string(lastSeen) + " to " + std::to_string(*n);
            n.reset();
        }
        if (!n) {
            ++result.badFiles;
            if (result.faults.size() < 5) {
                result.faults.push_back("round " + std::to_string(round) + ": " + fault);
            }
            // Go on from a good file, so that one fault is counted once.
            store.updateAptName(stateName(lastSeen));
            continue;
        }
        if (*n > lastSeen) {
            ++result.advanced;
            lastSeen = *n;
        }
    }
    return result;
}

} // namespace save_crash_soak
