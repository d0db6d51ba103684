#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lint {

// One fault of the content: where it is (file, object path, field) and what is wrong.
struct Finding {
    std::string where;
    std::string message;
};

// A description file (template or scene) after loading, with its objects flattened, so that
// the game's rules can look at every component without building anything.
struct ContentFile {
    std::string name; // resource name, e.g. "apt_0" or "Apartment"
    std::string path;
    bool isScene = false;
    nlohmann::json data;
};

// One component as it stands in a file: its type, its fields and the object path it is on.
struct ComponentEntry {
    const ContentFile* file = nullptr;
    std::string objectPath;
    std::string objectName;
    std::string tag;
    std::string type;
    const nlohmann::json* fields = nullptr;
};

std::vector<ComponentEntry> componentsOf(const ContentFile& file);

// The game's own rules on top of what the loader checks: templates named by doors and buttons
// exist, rooms record their own names, every dialog line a room's content asks for exists. What
// the code itself asks for is declared beside it and checked by checkRequirements.
std::vector<Finding> checkGameRules(const std::vector<ContentFile>& files,
                                    const nlohmann::json& dialogs);

// The parts that the puzzle and light behaviours use without checking: renderers and images
// they switch, the board's six switches, the keypad's dots and click sources, the dial texts.
// `passcode` is the answers file's, which a keypad that names none checks (empty: unknown).
std::vector<Finding> checkPuzzleParts(const std::vector<ContentFile>& files,
                                      const std::string& passcode);

} // namespace lint
