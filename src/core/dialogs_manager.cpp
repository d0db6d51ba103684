/*
 * Keeps the dialog lines of all rooms in one table per run and looks them up by room name. The
 * lists arrive as content fields, onFirstFrame copies them into the runtime's table, and
 * GetDialogs returns a view onto one of them. In a new run, lookups made before that frame find no
 * lines.
 */
#include "core/dialogs_manager.hpp"

#include "core/managers.hpp"
#include "platform/content/field.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The room names and their lists, in the order the table is filled. "apt_6_1" has no lines.
const std::pair<const char*, std::vector<std::string> DialogsManager::*> kRoomLists[] = {
    {"apt_0_0", &DialogsManager::dialogs_0_0}, {"apt_0", &DialogsManager::dialogs_0},
    {"apt_1", &DialogsManager::dialogs_1},     {"apt_2", &DialogsManager::dialogs_2},
    {"apt_3", &DialogsManager::dialogs_3},     {"apt_3_1", &DialogsManager::dialogs_3_1},
    {"apt_4", &DialogsManager::dialogs_4},     {"apt_5", &DialogsManager::dialogs_5},
    {"apt_6", &DialogsManager::dialogs_6},     {"apt_7", &DialogsManager::dialogs_7},
    {"apt_8", &DialogsManager::dialogs_8},
};

const engine::ComponentRegistration<DialogsManager> registration("DialogsManager", [](auto& f) {
    f.add("dialogs_0_0", &DialogsManager::dialogs_0_0)
        .add("dialogs_0", &DialogsManager::dialogs_0)
        .add("dialogs_1", &DialogsManager::dialogs_1)
        .add("dialogs_2", &DialogsManager::dialogs_2)
        .add("dialogs_3", &DialogsManager::dialogs_3)
        .add("dialogs_3_1", &DialogsManager::dialogs_3_1)
        .add("dialogs_4", &DialogsManager::dialogs_4)
        .add("dialogs_5", &DialogsManager::dialogs_5)
        .add("dialogs_6", &DialogsManager::dialogs_6)
        .add("dialogs_7", &DialogsManager::dialogs_7)
        .add("dialogs_8", &DialogsManager::dialogs_8);
});

} // namespace

namespace {
struct DialogTable {
    std::map<std::string, std::vector<std::string>> lists;
};
} // namespace

std::map<std::string, std::vector<std::string>>& DialogsManager::levelDialogs() {
    return engine::Runtime::current().services().value<DialogTable>().lists;
}

void DialogsManager::Startup() {
    engine::Log::info("Dialogs manager starting...");
    // Started does not depend on the table, which onFirstFrame fills separately.
    setStatus(ManagerStatus::Started);
}

void DialogsManager::onFirstFrame() {
    for (const auto& [room, list] : kRoomLists) {
        // try_emplace copies the list and leaves an existing entry untouched. A second manager in
        // the same run therefore throws at "apt_0_0", before it has added anything.
        if (!levelDialogs().try_emplace(room, this->*list).second) {
            throw std::invalid_argument(std::string("the dialog table already has lines for ") +
                                        room);
        }
    }
}

const std::string& DialogLines::operator[](std::size_t line) const {
    // With three lines, 2 is the last valid index and 3 throws; a negative int converts to a huge
    // size_t and throws too.
    if (line >= lines_->size()) {
        throw std::out_of_range("no dialog line " + std::to_string(line) + " for \"" + room_ +
                                "\" (it has " + std::to_string(lines_->size()) + ")");
    }
    return (*lines_)[line];
}

DialogLines DialogsManager::GetDialogs(const std::string& level) {
    // The view keeps only a pointer to its list, so the empty list must outlive this call.
    static const std::vector<std::string> none;
    auto& table = levelDialogs();
    // Unlike operator[], find adds no entry for an unknown name; an entry added here would make a
    // later onFirstFrame throw for that room.
    auto found = table.find(level);
    return DialogLines(level, found == table.end() ? none : found->second);
}

engine::Ref<DialogsManager> Managers::Dialogs() {
    return published<DialogsManager>(kDialogs);
}
