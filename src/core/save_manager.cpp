/*
 * Holds one Save in memory for the current path and writes each change through to disk. Queries go
 * through read() to current(), which loads the file on first need. Changes go through modify(),
 * which edits a copy and hands it to commit(). A file that cannot be used leads to recoverFrom(),
 * and the memory copy and its path are set together in adopt(). Failed writes are remembered in
 * flags tied to that path, so play continues and warnings are not repeated.
 */
#include "core/save_manager.hpp"

#include "core/save_codec.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

#include <algorithm>

SaveManager& SaveManager::getInstance() {
    static SaveManager INSTANCE;
    return INSTANCE;
}

// Worked out again on each call; comparing the result with cachedPath_ is how a changed data
// directory is noticed.
std::string SaveManager::savePath() {
    // Not created here: a data directory that cannot be made is found when the save is written.
    return engine::persistentDataPathWithoutCreating() + kFileName;
}

std::string SaveManager::corruptSavePath() {
    return savePath() + ".corrupt";
}

Save SaveManager::initialSave() {
    Save save;
    save.aptName = "apt_0_0";
    save.itemsList = {InventoryItem("Phone"), InventoryItem("FlatKey")};
    return save;
}

// Unlike current(), this creates a save when the file is missing instead of throwing SaveError.
void SaveManager::initSave() {
    const std::string path = savePath();
    // Also protects a save that lives in memory because the disk refused it: without this return,
    // a second call would find no file and put the initial save over the progress.
    if (cached_ && cachedPath_ == path) {
        return;
    }
    if (!engine::pathExists(path)) {
        commit(initialSave());
        engine::Log::info("Write");
        return;
    }
    // The game scene must always start, so a file it cannot use is replaced here already.
    std::string fault;
    if (std::optional<Save> save = tryRead(path, fault)) {
        adopt(path, std::move(*save));
        return;
    }
    recoverFrom(fault);
    engine::Log::info("Write");
}

void SaveManager::reset() {
    // Copies field by field to leave the other two alone, so a field added to Save is not reset
    // until it is listed here.
    modify([](Save& save) {
        const Save initial = initialSave();
        save.aptName = initial.aptName;
        save.phoneImageIndex = initial.phoneImageIndex;
        save.safeState = initial.safeState;
        save.apt2IsLoad = initial.apt2IsLoad;
        save.apt3IsLoad = initial.apt3IsLoad;
        save.apt7IsLoad = initial.apt7IsLoad;
        save.itemsList = initial.itemsList;
        save.equpeditemsList = initial.equpeditemsList;
    });
}

namespace {

std::vector<std::string> namesOf(const std::vector<InventoryItem>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const InventoryItem& item : items) {
        names.push_back(item.itemName);
    }
    return names;
}

} // namespace

std::vector<std::string> SaveManager::getItemList() {
    return namesOf(read().itemsList);
}

std::vector<std::string> SaveManager::getEqupedItemList() {
    return namesOf(read().equpeditemsList);
}

void SaveManager::addItemToSave(const std::string& item) {
    // Duplicates are kept. Capturing by reference works because modify() runs the change before it
    // returns.
    modify([&](Save& save) { save.itemsList.emplace_back(item); });
}

void SaveManager::addEqupedItemToSave(const std::string& item) {
    modify([&](Save& save) { save.equpeditemsList.emplace_back(item); });
}

// From Phone, FlatKey, Phone, removing Phone leaves FlatKey, Phone. An unknown name changes
// nothing, but the record is still written.
void SaveManager::removeItem(const std::string& name) {
    modify([&](Save& save) {
        auto first = std::find(save.itemsList.begin(), save.itemsList.end(), InventoryItem(name));
        if (first != save.itemsList.end()) {
            save.itemsList.erase(first);
        }
    });
}

std::string SaveManager::getAptName() {
    return read().aptName;
}

void SaveManager::updateAptName(const std::string& aptName) {
    modify([&](Save& save) { save.aptName = aptName; });
}

int SaveManager::getPhoneIndex() {
    return read().phoneImageIndex;
}

void SaveManager::updatePhoneIndex(int index) {
    modify([&](Save& save) { save.phoneImageIndex = index; });
}

SafeState SaveManager::getSafeState() {
    return read().safeState;
}

void SaveManager::updateSafeState(SafeState safeState) {
    modify([&](Save& save) { save.safeState = safeState; });
}

SafeState SaveManager::getTempSafeState() {
    return read().tempState;
}

void SaveManager::updateTempSafeState(SafeState safeState) {
    modify([&](Save& save) { save.tempState = safeState; });
}

bool SaveManager::isLoaded() {
    return read().apt2IsLoad;
}
void SaveManager::setLoaded() {
    modify([](Save& save) { save.apt2IsLoad = true; });
}

bool SaveManager::isLoaded3() {
    return read().apt3IsLoad;
}
void SaveManager::setLoaded3() {
    modify([](Save& save) { save.apt3IsLoad = true; });
}

bool SaveManager::isLoaded7() {
    return read().apt7IsLoad;
}
void SaveManager::setLoaded7() {
    modify([](Save& save) { save.apt7IsLoad = true; });
}

bool SaveManager::isFinished() {
    return read().finished;
}
void SaveManager::setFinished(bool finished) {
    modify([&](Save& save) { save.finished = finished; });
}

Save SaveManager::read() {
    // Returns a copy, so edits by the caller do not reach the memory copy or the file.
    return current();
}

bool SaveManager::hasSave() {
    return (cached_ && cachedPath_ == savePath()) || engine::fileExists(savePath());
}

void SaveManager::discardUnusable(const std::string& fault) {
    // With nothing in memory, a missing file raises SaveError here instead of entering recovery.
    current();
    recoverFrom(fault);
}

void SaveManager::reload() {
    // Changes the disk had refused are lost with the copy. The cleared path makes the next adopt()
    // treat the directory as new, which resets the failure flags and allows another player
    // warning.
    cached_.reset();
    cachedPath_.clear();
}

std::optional<std::string> SaveManager::takePlayerWarning() {
    std::optional<std::string> warning = std::move(playerWarning_);
    // Moving from an optional leaves it engaged, so without the reset the next call would return a
    // warning again.
    playerWarning_.reset();
    return warning;
}

// The result refers into cached_: reload() ends its life, and adopt() replaces what it shows.
Save& SaveManager::current() {
    const std::string path = savePath();
    if (cached_ && cachedPath_ == path) {
        return *cached_;
    }
    std::string fault;
    std::optional<Save> save = tryRead(path, fault);
    if (!save) {
        return recoverFrom(fault);
    }
    adopt(path, std::move(*save));
    return *cached_;
}

void SaveManager::adopt(const std::string& path, Save save) {
    // Compared before cachedPath_ is overwritten. With an unchanged path the flags survive, which
    // keeps one failure from being announced at every change.
    if (cachedPath_ != path) {
        // Another data directory is another save, with its own troubles.
        savingFailed_ = false;
        keepFileUntouched_ = false;
        playerWarned_ = false;
        playerWarning_.reset();
    }
    cachedPath_ = path;
    cached_ = std::move(save);
}

// Has three outcomes: a record, nothing with `fault` set for a file that needs recovery, or
// SaveError when there is no file at all.
std::optional<Save> SaveManager::tryRead(const std::string& path, std::string& fault) {
    std::optional<std::string> text;
    try {
        text = engine::readTextFile(path, kMaxFileBytes);
    } catch (const engine::FileError& error) {
        fault = error.reason();
        return std::nullopt;
    }
    if (!text) {
        // Tells a dangling link, which recovery can move aside, from a path with nothing there.
        if (engine::pathExists(path)) {
            fault = "it is a link to nothing";
            return std::nullopt;
        }
        throw SaveError("There is no save file " + path);
    }
    try {
        return parseSave(*text);
    } catch (const SaveFormatError& error) {
        fault = error.what();
        return std::nullopt;
    }
}

void SaveManager::commit(Save save) {
    const std::string path = savePath();
    std::string text;
    try {
        // Serialized before anything is stored, so a record that cannot be written as JSON throws
        // while the memory copy still holds the previous one.
        text = serializeSave(save);
    } catch (const SaveFormatError& error) {
        throw SaveError("Cannot write " + path + ": " + error.what());
    }
    // Done before the write, so the game continues from the new record even if the disk fails. It
    // also clears another directory's flags before keepFileUntouched_ is tested.
    adopt(path, std::move(save));
    if (keepFileUntouched_) {
        return;
    }
    try {
        engine::persistentDataPath(); // creates the directory when it is missing
        engine::writeTextFileAtomically(path, text);
    } catch (const engine::FileError& error) {
        // Warns on the first failure of a series; the flag stays set until a write succeeds.
        if (!savingFailed_) {
            savingFailed_ = true;
            // The message already names the save file, so the reason is enough for an error on
            // that path; for a different path the full error text is used.
            const std::string why = error.path() == path ? error.reason() : error.what();
            savingStopped("Cannot write the save file " + path + " (" + why +
                              "); the game goes on without saving",
                          error.reason());
        }
        return;
    }
    if (savingFailed_) {
        savingFailed_ = false;
        engine::Log::info("Saving works again: " + path);
    }
}

template <class Change> void SaveManager::modify(Change change) {
    // Works on a copy: if commit() rejects an item name that is not valid UTF-8, the list in
    // memory stays as it was.
    Save save = current();
    change(save);
    commit(std::move(save));
}

Save& SaveManager::recoverFrom(const std::string& fault) {
    const std::string path = savePath();
    const std::string corrupt = corruptSavePath();
    try {
        engine::movePathReplacing(path, corrupt);
    } catch (const engine::FileError& error) {
        // The file may still hold the player's progress: it is left exactly as it is.
        adopt(path, initialSave());
        // Set after adopt(), which would clear these flags for a new path. From here commit()
        // returns before writing, so savingFailed_ stays true until the path changes or reload()
        // is called.
        keepFileUntouched_ = true;
        savingFailed_ = true;
        savingStopped("Save file " + path + " cannot be used (" + fault +
                          ") and cannot be moved aside (" + error.reason() +
                          "); the game starts from a new save and goes on without saving",
                      error.reason());
        return *cached_;
    }
    engine::Log::warning("Save file " + path + " cannot be used (" + fault + "); kept it as " +
                         corrupt + " and started from a new save");
    // Runs after the move, so the unusable file is already set aside. If this write fails,
    // commit() has still filled cached_, so the return below is valid.
    commit(initialSave());
    return *cached_;
}

void SaveManager::savingStopped(const std::string& warning, const std::string& reason) {
    engine::Log::warning(warning);
    if (!playerWarned_) {
        playerWarned_ = true;
        // The system's reason ("Read-only file system") is the last part of the file error.
        const size_t colon = reason.rfind(": ");
        // Keeps the text after the last colon and space: "cannot open: Read-only file system" has
        // its colon at 11, so the cause starts at 13. A reason without that separator is used
        // whole.
        const std::string cause = colon == std::string::npos ? reason : reason.substr(colon + 2);
        playerWarning_ =
            "Progress cannot be saved (" + cause + "). The game goes on without saving.";
    }
}
