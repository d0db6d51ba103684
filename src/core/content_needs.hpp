#pragma once

#include "platform/content/content_requirements.hpp"

#include <string>
#include <vector>

// The game's own kinds of content requirement (the engine's are tags, names, sprites and
// templates): lines of a room's dialog list and clips of a sound group that the code reads by
// number. The content linter checks them against story/dialogs and the sound managers' groups.

namespace detail {
inline std::vector<std::string> numbered(const std::vector<int>& numbers) {
    std::vector<std::string> out;
    for (int n : numbers) {
        out.push_back(std::to_string(n));
    }
    return out;
}
} // namespace detail

// Lines of a room's list ("apt_2" is dialogs_2 of story/dialogs) that the code shows by number.
class RequiresDialogLines : public engine::RequiresContent {
public:
    RequiresDialogLines(std::string room, const std::vector<int>& lines, std::string why,
                        engine::SourceLocation where = engine::SourceLocation::current())
        : engine::RequiresContent("dialog line", std::move(room), detail::numbered(lines),
                                  std::move(why), where) {}
};

// Clips of a sound group (named by its level, "LEVEL_2") that the code plays by number.
class RequiresClips : public engine::RequiresContent {
public:
    RequiresClips(std::string group, const std::vector<int>& clips, std::string why,
                  engine::SourceLocation where = engine::SourceLocation::current())
        : engine::RequiresContent("clip", std::move(group), detail::numbered(clips), std::move(why),
                                  where) {}
};
