#pragma once

#include "core/save_data.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A save operation that could not be carried out (no save file, a file that cannot be written).
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

// The only reader and writer of the save file "<persistent data dir>/gamesave.save". It keeps no
// copy: every query reads and parses the whole file, every change reads it, changes one field and
// replaces the whole file atomically.
//
// A file that exists but cannot be used (empty, not JSON, of the wrong shape, unreadable, a
// directory in its place) does not stop the game: the first operation that meets it logs one
// warning naming the file and the fault, moves it aside to "gamesave.save.corrupt" and carries on
// from a fresh initial save. A missing file is a SaveError, except for initSave, which creates it.
class SaveManager {
public:
    static SaveManager& getInstance();

    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The save file's name within the data directory, with the leading slash.
    static constexpr char kFileName[] = "/gamesave.save";

    static std::string savePath();
    static std::string corruptSavePath();
    // The content of a save file written for a new game.
    static Save initialSave();

    // Creates the file with the initial save if there is none; an existing, usable file is left
    // untouched.
    void initSave();
    // Back to the start of a new game; tempState and finished keep their values.
    void reset();

    std::vector<std::string> getItemList();
    std::vector<std::string> getEqupedItemList();
    void addItemToSave(const std::string& item);
    void addEqupedItemToSave(const std::string& item);
    // Removes the first held item of that name; the history list keeps it.
    void removeItem(const std::string& name);

    std::string getAptName();
    void updateAptName(const std::string& aptName);
    int getPhoneIndex();
    void updatePhoneIndex(int index);
    SafeState getSafeState();
    void updateSafeState(SafeState safeState);
    SafeState getTempSafeState();
    void updateTempSafeState(SafeState safeState);

    bool isLoaded();
    void setLoaded();
    bool isLoaded3();
    void setLoaded3();
    bool isLoaded7();
    void setLoaded7();
    bool isFinished();
    void setFinished(bool finished);

    // The whole record, read the same way as every query (with the same recovery).
    Save read();

private:
    SaveManager() = default;

    // The file's record, or nothing with `fault` saying why the file cannot be used.
    std::optional<Save> tryRead(std::string& fault);
    void write(const Save& save);
    template <class Change> void modify(Change change);
    // Moves the unusable file aside and writes a fresh initial save in its place.
    Save recoverFrom(const std::string& fault);
};
