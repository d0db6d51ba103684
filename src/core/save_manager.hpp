#pragma once

#include "core/save_data.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A save operation that could not be carried out (no save file, a file that cannot be written).
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

// The only reader and writer of the save file "<persistent data dir>/gamesave.save". The file is
// read once per data directory and kept in memory; every change is written through at once,
// replacing the whole file atomically. Only the game writes the file while it runs, so queries
// never read it again (reload() forgets the copy, for a file changed from outside).
//
// A file that exists but cannot be used (empty, not JSON, of the wrong shape, too large, too
// deep, unreadable, a directory in its place, or naming a room the content does not have) does
// not stop the game: the first operation that meets it logs one warning naming the file and the
// fault, moves it aside to "gamesave.save.corrupt" and carries on from a fresh initial save.
// A missing file is a SaveError, except for initSave, which creates it.
//
// When the file cannot be written (a read-only or full disk, a data directory that is a file),
// the game plays on with the save in memory: one warning in the log and one for the player
// (takePlayerWarning), and every later change tries the disk again, silently.
class SaveManager {
public:
    static SaveManager& getInstance();

    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // The save file's name within the data directory, with the leading slash.
    static constexpr char kFileName[] = "/gamesave.save";
    // More than any save the game writes could hold (ten short fields and a few item names).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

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

    // True when a save exists, on disk or (when the disk refused it) in memory.
    bool hasSave();
    // Sets the file aside as unusable, as for a corrupt file, and starts a fresh save; for a
    // fault only a caller can see (a saved room the content does not have).
    void discardUnusable(const std::string& fault);
    // Forgets the copy in memory, so that the next operation reads the file again.
    void reload();
    // True while changes live in memory only because the disk refuses them.
    bool savingFailed() const { return savingFailed_; }
    // The message for the player that progress is not being saved, once per run; nothing
    // otherwise.
    std::optional<std::string> takePlayerWarning();

private:
    SaveManager() = default;

    // The record in memory for the current data directory, read (and recovered) on first use.
    Save& current();
    // The file's record, or nothing with `fault` saying why the file cannot be used.
    std::optional<Save> tryRead(const std::string& path, std::string& fault);
    void adopt(const std::string& path, Save save);
    // Keeps the record in memory and writes it through; SaveError only for a record no file
    // could hold.
    void commit(Save save);
    template <class Change> void modify(Change change);
    // Moves the unusable file aside and starts a fresh initial save in its place.
    Save& recoverFrom(const std::string& fault);
    void savingStopped(const std::string& warning, const std::string& reason);

    std::string cachedPath_;
    std::optional<Save> cached_;
    bool savingFailed_ = false;
    // Set when an unusable file could not be moved aside: it is never written over.
    bool keepFileUntouched_ = false;
    bool playerWarned_ = false;
    std::optional<std::string> playerWarning_;
};
