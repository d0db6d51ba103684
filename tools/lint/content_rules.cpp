/*
 * Flattens the object trees of content files into component entries and holds those entries
 * against the game's rules. componentsOf takes the roots of one file and lets walk descend from
 * each, and checkGameRules then looks at every entry by its type. Template names are looked up
 * among the loaded files, and line numbers are compared with the dialog data. Entries point into
 * the file they came from, so that file must stay in place while they are used.
 */
#include "content_rules.hpp"

#include "requirement_rules.hpp"

#include <algorithm>
#include <filesystem>

namespace lint {

namespace {

using nlohmann::json;

// Adds an object's own components before those of its children, so entries follow the order of the
// file. The path grows on the way down: a child "Door" of "Hall" is recorded as "Hall/Door". A
// null tagsAndNames switches that collection off.
void walk(const ContentFile& file, const json& object, const std::string& parentPath,
          std::vector<ComponentEntry>& out,
          std::vector<std::pair<std::string, std::string>>* tagsAndNames) {
    if (!object.is_object()) {
        return;
    }
    // The fallback is worked out even when there is a name, so a "template" that is not a text
    // throws here. checkShape must have passed the file first.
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

// The pointers refer into file.data. A scene without an "objects" list has no roots, while a
// template is its own single root.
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

std::vector<Finding> checkGameRules(const std::vector<ContentFile>& files, const json& dialogs) {
    std::vector<Finding> findings;
    // Absent, non-text and empty fields are passed over: an empty name means there is no template
    // to look for.
    auto templateField = [&](const ComponentEntry& c, const std::string& field) {
        if (!c.fields->contains(field) || !(*c.fields)[field].is_string()) {
            return;
        }
        std::string name = (*c.fields)[field].get<std::string>();
        if (!name.empty() && !findTemplate(files, name)) {
            findings.push_back({where(c, field), "no template named '" + name + "'"});
        }
    };

    for (const auto& file : files) {
        for (const ComponentEntry& c : componentsOf(file)) {
            if (c.type == "DoorInteractive") {
                templateField(c, "nextPanoramaName");
            } else if (c.type == "ButtonSlowSnow") {
                // The key is matched letter for letter and differs from the door's. A changed
                // spelling here would make templateField pass over these buttons silently.
                templateField(c, "nextPonoramaName");
            } else if (c.type == "Panorama" && !file.isScene) {
                // A missing field reads as empty, which differs from the file's name and is
                // therefore reported.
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
                // -1 stands for no line. The sign is tested before the cast, which would turn -1
                // into a huge number. Lines count from zero: with 5 lines, 4 passes and 5 is
                // reported.
                int line = c.fields->value("dialogNumber", -1);
                std::size_t have = dialogCount(dialogs, dialogListOf(file.name));
                if (line >= 0 && static_cast<std::size_t>(line) >= have) {
                    findings.push_back(
                        {where(c, "dialogNumber"), "line " + std::to_string(line) + " of " +
                                                       file.name + " does not exist (" +
                                                       std::to_string(have) + " lines)"});
                }
            }
        }
    }

    return findings;
}

} // namespace lint
