#pragma once

#include "core/game_manager.hpp"
#include "platform/scene/behaviour.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A view of one room's lines in the dialog table. Asking for a line beyond the end fails with
// std::out_of_range naming the room and the line, instead of reading past the list.
class DialogLines {
public:
    DialogLines(std::string room, const std::vector<std::string>& lines)
        : room_(std::move(room)), lines_(&lines) {}

    const std::string& operator[](std::size_t line) const;
    std::size_t size() const { return lines_->size(); }
    bool empty() const { return lines_->empty(); }
    auto begin() const { return lines_->begin(); }
    auto end() const { return lines_->end(); }
    const std::vector<std::string>& list() const { return *lines_; }

private:
    std::string room_;
    const std::vector<std::string>* lines_;
};

// The game's dialog lines, one ordered list per room, looked up by room name and line number.
// The texts are content: the scene sets the eleven lists (or loads them from a data file).
class DialogsManager : public engine::Behaviour, public IGameManager {
public:
    std::vector<std::string> dialogs_0_0;
    std::vector<std::string> dialogs_0;
    std::vector<std::string> dialogs_1;
    std::vector<std::string> dialogs_2;
    std::vector<std::string> dialogs_3;
    std::vector<std::string> dialogs_3_1;
    std::vector<std::string> dialogs_4;
    std::vector<std::string> dialogs_5;
    std::vector<std::string> dialogs_6;
    std::vector<std::string> dialogs_7;
    std::vector<std::string> dialogs_8;

    // Room name to its lines, for the life of the run (the runtime: in the game, the process).
    // Only the run's first manager fills it; the table owns its lists, so they outlive the
    // manager that gave them.
    static std::map<std::string, std::vector<std::string>>& levelDialogs();

    void Startup() override;
    // Fills levelDialogs; fails at the first room name that is already there.
    void onFirstFrame() override;

    // The lines of a room, or an empty list for a name without lines.
    static DialogLines GetDialogs(const std::string& level);
};
