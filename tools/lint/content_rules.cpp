#include "content_rules.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace lint {

namespace {

using nlohmann::json;

void walk(const ContentFile& file, const json& object, const std::string& parentPath,
          std::vector<ComponentEntry>& out,
          std::vector<std::pair<std::string, std::string>>* tagsAndNames) {
    if (!object.is_object()) {
        return;
    }
    std::string name = object.value("name", std::string(object.contains("template")
                                                            ? object["template"].get<std::string>()
                                                            : "Object"));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string tag = object.value("tag", std::string());
    if (tagsAndNames) {
        tagsAndNames->emplace_back(tag, name);
    }
    if (object.contains("components") && object["components"].is_array()) {
        for (const json& c : object["components"]) {
            if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                out.push_back({&file, path, name, tag, c["type"].get<std::string>(), &c});
            }
        }
    }
    if (object.contains("children") && object["children"].is_array()) {
        for (const json& child : object["children"]) {
            walk(file, child, path, out, tagsAndNames);
        }
    }
}

std::vector<const json*> rootsOf(const ContentFile& file) {
    std::vector<const json*> roots;
    if (file.isScene) {
        if (file.data.contains("objects") && file.data["objects"].is_array()) {
            for (const json& o : file.data["objects"]) {
                roots.push_back(&o);
            }
        }
    } else {
        roots.push_back(&file.data);
    }
    return roots;
}

std::string where(const ComponentEntry& c, const std::string& field) {
    return c.file->path + ": object '" + c.objectPath + "': field '" + c.type + "." + field + "'";
}

const ContentFile* findTemplate(const std::vector<ContentFile>& files, const std::string& name) {
    for (const auto& f : files) {
        if (!f.isScene && f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Tags and names of a file's objects, including those of the templates it places.
void collectNames(const std::vector<ContentFile>& files, const ContentFile& file,
                  std::set<std::string>& tags, std::set<std::string>& names, int depth = 0) {
    std::vector<ComponentEntry> ignored;
    std::vector<std::pair<std::string, std::string>> found;
    std::function<void(const json&)> templatesIn = [&](const json& o) {
        if (!o.is_object()) {
            return;
        }
        if (o.contains("template") && o["template"].is_string() && depth < 8) {
            if (const ContentFile* t = findTemplate(files, o["template"].get<std::string>())) {
                collectNames(files, *t, tags, names, depth + 1);
            }
        }
        if (o.contains("children") && o["children"].is_array()) {
            for (const json& child : o["children"]) {
                templatesIn(child);
            }
        }
    };
    for (const json* root : rootsOf(file)) {
        walk(file, *root, "", ignored, &found);
        templatesIn(*root);
    }
    for (const auto& [tag, name] : found) {
        tags.insert(tag);
        names.insert(name);
    }
}

// The dialog list of each room and the fewest lines the code asks for there (one more than the
// highest line number it addresses in that room).
const std::map<std::string, std::pair<std::string, std::size_t>> kDialogLists = {
    {"apt_0_0", {"dialogs_0_0", 1}}, {"apt_0", {"dialogs_0", 1}}, {"apt_1", {"dialogs_1", 3}},
    {"apt_2", {"dialogs_2", 10}},    {"apt_3", {"dialogs_3", 3}}, {"apt_3_1", {"dialogs_3_1", 1}},
    {"apt_4", {"dialogs_4", 1}},     {"apt_5", {"dialogs_5", 2}}, {"apt_6", {"dialogs_6", 3}},
    {"apt_7", {"dialogs_7", 2}},     {"apt_8", {"dialogs_8", 3}},
};

const std::vector<std::string> kSceneTags = {"UIController",     "SettingsValues",
                                             "DarckScreenImage", "HiddenInterectiveObject",
                                             "ExitLeft",         "NewInteractiveObject"};
const std::vector<std::string> kSceneNames = {"Chapter",   "HidePopupButton", "InventoryPopup",
                                              "Inventory", "Phone",           "Settings"};

std::size_t dialogCount(const json& dialogs, const std::string& list) {
    return dialogs.contains(list) && dialogs[list].is_array() ? dialogs[list].size() : 0;
}

} // namespace

std::vector<ComponentEntry> componentsOf(const ContentFile& file) {
    std::vector<ComponentEntry> out;
    for (const json* root : rootsOf(file)) {
        walk(file, *root, "", out, nullptr);
    }
    return out;
}

std::vector<Finding> checkGameRules(const std::vector<ContentFile>& files, const json& dialogs,
                                    const std::string& contentRoot) {
    std::vector<Finding> findings;
    auto templateField = [&](const ComponentEntry& c, const std::string& field) {
        if (!c.fields->contains(field) || !(*c.fields)[field].is_string()) {
            return;
        }
        std::string name = (*c.fields)[field].get<std::string>();
        if (!name.empty() && !findTemplate(files, name)) {
            findings.push_back({where(c, field), "no template named '" + name + "'"});
        }
    };

    for (const auto& [room, list] : kDialogLists) {
        std::size_t have = dialogCount(dialogs, list.first);
        if (have < list.second) {
            findings.push_back({contentRoot + "/story/dialogs.json: field '" + list.first + "'",
                                "has " + std::to_string(have) + " lines; the code asks for line " +
                                    std::to_string(list.second - 1) + " of " + room});
        }
    }

    for (const auto& file : files) {
        for (const ComponentEntry& c : componentsOf(file)) {
            if (c.type == "DoorInteractive") {
                templateField(c, "nextPanoramaName");
            } else if (c.type == "ButtonSlowSnow") {
                templateField(c, "nextPonoramaName");
            } else if (c.type == "Panorama" && !file.isScene) {
                std::string own = c.fields->value("resourceAptName", std::string());
                if (own != file.name) {
                    findings.push_back({where(c, "resourceAptName"),
                                        "is '" + own + "' but the room's template is '" +
                                            file.name +
                                            "': the save file would resume in the wrong room"});
                }
            }
            // Lines the content asks for by number, in the room whose template holds them.
            if ((c.type == "CollectibleItem" || c.type == "UIInteractiveObject") && !file.isScene) {
                int line = c.fields->value("dialogNumber", -1);
                auto room = kDialogLists.find(file.name);
                std::size_t have =
                    room == kDialogLists.end() ? 0 : dialogCount(dialogs, room->second.first);
                if (line >= 0 && static_cast<std::size_t>(line) >= have) {
                    findings.push_back(
                        {where(c, "dialogNumber"), "line " + std::to_string(line) + " of " +
                                                       file.name + " does not exist (" +
                                                       std::to_string(have) + " lines)"});
                }
            }
        }
    }

    for (const auto& file : files) {
        if (!file.isScene || file.name != "Apartment") {
            continue;
        }
        std::set<std::string> tags, names;
        collectNames(files, file, tags, names);
        for (const auto& tag : kSceneTags) {
            if (!tags.count(tag)) {
                findings.push_back(
                    {file.path, "no object tagged '" + tag + "', which the game looks up"});
            }
        }
        for (const auto& name : kSceneNames) {
            if (!names.count(name)) {
                findings.push_back(
                    {file.path, "no object named '" + name + "', which the game looks up"});
            }
        }
    }
    if (!findTemplate(files, "AudioManager")) {
        findings.push_back({contentRoot + "/templates",
                            "no template named 'AudioManager', which the game makes on first use"});
    }
    return findings;
}

} // namespace lint
