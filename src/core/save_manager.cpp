#include "core/save_manager.hpp"

#include "core/save_codec.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

#include <algorithm>

SaveManager& SaveManager::getInstance() {
    static SaveManager INSTANCE;
    return INSTANCE;
}

std::string SaveManager::savePath() {
    return engine::persistentDataPath() + "/gamesave.save";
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

void SaveManager::initSave() {
    const std::string path = savePath();
    if (!engine::pathExists(path)) {
        write(initialSave());
        engine::Log::info("Write");
        return;
    }
    // The game scene must always start, so a file it cannot use is replaced here already.
    std::string fault;
    if (!tryRead(fault)) {
        recoverFrom(fault);
        engine::Log::info("Write");
    }
}

void SaveManager::reset() {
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
    modify([&](Save& save) { save.itemsList.emplace_back(item); });
}

void SaveManager::addEqupedItemToSave(const std::string& item) {
    modify([&](Save& save) { save.equpeditemsList.emplace_back(item); });
}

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
    std::string fault;
    if (std::optional<Save> save = tryRead(fault)) {
        return *std::move(save);
    }
    return recoverFrom(fault);
}

std::optional<Save> SaveManager::tryRead(std::string& fault) {
    const std::string path = savePath();
    std::optional<std::string> text;
    try {
        text = engine::readTextFile(path);
    } catch (const engine::FileError& error) {
        fault = error.reason();
        return std::nullopt;
    }
    if (!text) {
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

void SaveManager::write(const Save& save) {
    std::string text;
    try {
        text = serializeSave(save);
    } catch (const SaveFormatError& error) {
        throw SaveError("Cannot write " + savePath() + ": " + error.what());
    }
    engine::writeTextFileAtomically(savePath(), text);
}

template <class Change> void SaveManager::modify(Change change) {
    Save save = read();
    change(save);
    write(save);
}

Save SaveManager::recoverFrom(const std::string& fault) {
    const std::string path = savePath();
    const std::string corrupt = corruptSavePath();
    try {
        engine::movePathReplacing(path, corrupt);
    } catch (const engine::FileError& error) {
        engine::Log::warning("Save file " + path + " cannot be used (" + fault +
                             ") and cannot be moved aside: " + error.what());
        throw SaveError("Save file " + path + " cannot be used (" + fault + ")");
    }
    engine::Log::warning("Save file " + path + " cannot be used (" + fault + "); kept it as " +
                         corrupt + " and started from a new save");
    Save fresh = initialSave();
    write(fresh);
    return fresh;
}
