// What the code declared it asks of the content (engine::ContentRequirements), checked against
// the content: objects looked up by tag or name in a scene, sprites picked from atlases by name,
// templates made by name, dialog lines and sound-group clips read by number.

#include "requirement_rules.hpp"

#include "core/current_level.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/content/type_registry.hpp"

#include <algorithm>
#include <functional>
#include <set>

namespace lint {

namespace {

using nlohmann::json;

// The separator goes in only once out holds text, so the list has no leading or trailing comma:
// {"a.cpp", "b.cpp"} gives "a.cpp, b.cpp" and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& files) {
    std::string out;
    for (const auto& f : files) {
        out += (out.empty() ? "" : ", ") + f;
    }
    return out;
}

// "(<files>: <why>)", the tail of every message, so that a fault names the code to look at.
std::string askedBy(const engine::ContentRequirements::Merged& m) {
    return " (" + joined(m.declaredIn) + ": " + m.requirement.why + ")";
}

// Called only for the kinds "dialog line" and "clip". Their what must begin with a decimal number,
// since std::stoul throws when it finds no digits to convert.
std::size_t numberOf(const engine::ContentRequirement& r) {
    return static_cast<std::size_t>(std::stoul(r.what));
}

// The isScene test keeps a template of the same name from matching. The first match wins, and the
// pointer refers into files, so it holds only while that vector is left unchanged.
const ContentFile* findScene(const std::vector<ContentFile>& files, const std::string& name) {
    for (const auto& f : files) {
        if (f.isScene && f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// The level a sound group names, by member name or by number.
std::string groupName(const json& level) {
    if (level.is_string()) {
        return level.get<std::string>();
    }
    // A number is turned into its enum member name so that both spellings of a level compare equal
    // to the name a clip requirement gives in r.in.
    if (level.is_number_integer()) {
        return engine::TypeRegistry::global().enumName(typeid(CURRENT_LEVEL), level.get<int>());
    }
    return {};
}

// Each sound group of the level sound managers in the content, by level name: its clip names.
std::vector<std::pair<std::string, std::vector<std::string>>>
soundGroups(const std::vector<ContentFile>& files) {
    // A list of pairs and not a map, because several groups may name the same level and each must
    // be kept for the clip check.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const auto& file : files) {
        for (const ComponentEntry& c : componentsOf(file)) {
            // The order of the tests matters: contains comes before the subscripts, so "sounds" is
            // read only where the key exists.
            if (c.type != "SoundsManager" || !c.fields->contains("sounds") ||
                !(*c.fields)["sounds"].is_array()) {
                continue;
            }
            for (const json& group : (*c.fields)["sounds"]) {
                if (!group.is_object()) {
                    continue;
                }
                std::vector<std::string> clips;
                for (const json& clip : group.value("clips", json::array())) {
                    // An entry that is not a string still takes its place as an empty name,
                    // because clips are asked for by position. In ["a", null, "c"], "c" stays clip
                    // 2, and clip 1 counts as absent.
                    clips.push_back(clip.is_string() ? clip.get<std::string>() : std::string());
                }
                groups.emplace_back(groupName(group.value("level", json())), std::move(clips));
            }
        }
    }
    return groups;
}

} // namespace

std::string dialogListOf(const std::string& room) {
    const std::string prefix = "apt_";
    // rfind with position 0 can match only at the start, so this is a prefix test: "apt_10"
    // becomes "dialogs_10", while a room without the prefix is its own list name.
    return room.rfind(prefix, 0) == 0 ? "dialogs_" + room.substr(prefix.size()) : room;
}

const ContentFile* findTemplate(const std::vector<ContentFile>& files, const std::string& name) {
    for (const auto& f : files) {
        if (!f.isScene && f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Adds to both sets without clearing them, which lets the recursive calls for placed templates
// gather into the same two sets.
void collectNames(const std::vector<ContentFile>& files, const ContentFile& file,
                  std::set<std::string>& tags, std::set<std::string>& names, int depth) {
    // A std::function and not a plain auto lambda, because visit has to call itself for the
    // children.
    std::function<void(const json&)> visit = [&](const json& o) {
        if (!o.is_object()) {
            return;
        }
        const bool placesTemplate = o.contains("template") && o["template"].is_string();
        // An object without a name of its own goes by the template it places, and failing that by
        // "Object": {"template": "door"} is recorded as "door".
        names.insert(o.value("name", placesTemplate ? o["template"].get<std::string>()
                                                    : std::string("Object")));
        tags.insert(o.value("tag", std::string()));
        // The limit ends the recursion when templates place each other in a circle. depth counts
        // templates within templates, not children: a file entered at depth 8 still has its own
        // objects recorded, but the templates they place are not opened.
        if (placesTemplate && depth < 8) {
            if (const ContentFile* t = findTemplate(files, o["template"].get<std::string>())) {
                collectNames(files, *t, tags, names, depth + 1);
            }
        }
        if (o.contains("children") && o["children"].is_array()) {
            for (const json& child : o["children"]) {
                visit(child);
            }
        }
    };
    // A scene holds a list of root objects under "objects", whereas the data of a template is
    // itself the one root object.
    if (file.isScene) {
        if (file.data.contains("objects") && file.data["objects"].is_array()) {
            for (const json& o : file.data["objects"]) {
                visit(o);
            }
        }
    } else {
        visit(file.data);
    }
}

std::vector<Finding>
checkRequirements(const std::vector<engine::ContentRequirements::Merged>& requirements,
                  const std::vector<ContentFile>& files, const json& dialogs,
                  engine::ResourceStore& resources, const std::string& contentRoot) {
    std::vector<Finding> findings;
    // Gathered once before the loop, since every clip requirement searches the same groups.
    const auto groups = soundGroups(files);
    for (const auto& m : requirements) {
        const engine::ContentRequirement& r = m.requirement;
        if (r.kind == "tag" || r.kind == "name") {
            const ContentFile* scene = findScene(files, r.in);
            if (!scene) {
                findings.push_back({contentRoot + "/scenes", "no scene '" + r.in +
                                                                 "' to hold the " + r.kind + " '" +
                                                                 r.what + "'" + askedBy(m)});
                continue;
            }
            std::set<std::string> tags, names;
            collectNames(files, *scene, tags, names);
            const bool tag = r.kind == "tag";
            if (!(tag ? tags : names).count(r.what)) {
                findings.push_back(
                    {scene->path, std::string(tag ? "no object tagged '" : "no object named '") +
                                      r.what + "', which the game looks up" + askedBy(m)});
            }
        } else if (r.kind == "template") {
            if (!findTemplate(files, r.what)) {
                findings.push_back({contentRoot + "/templates",
                                    "no template named '" + r.what + "'" + askedBy(m)});
            }
        } else if (r.kind == "data") {
            // A false result means there is no data to load and is reported with the path. A
            // ContentError is reported by its own message alone, without askedBy.
            try {
                if (!resources.loadData(r.what)) {
                    findings.push_back({resources.pathFor(r.what, ".json"),
                                        "missing: the code loads it" + askedBy(m)});
                }
            } catch (const engine::ContentError& e) {
                findings.push_back({"", e.what()});
            }
        } else if (r.kind == "sprite") {
            std::vector<engine::SpriteRef> sprites;
            try {
                sprites = resources.loadAllSprites(r.in);
            } catch (const engine::ContentError& e) {
                findings.push_back({"", e.what()});
                // Without this, an atlas that failed to load would be reported a second time, as
                // lacking the sprite.
                continue;
            }
            // The list may hold empty references, so s is tested before its name is read.
            const bool found = std::any_of(sprites.begin(), sprites.end(),
                                           [&](const auto& s) { return s && s->name == r.what; });
            if (!found) {
                findings.push_back({resources.pathFor(r.in, ".atlas.json"),
                                    "no sprite named '" + r.what + "'" + askedBy(m)});
            }
        } else if (r.kind == "dialog line") {
            const std::string list = dialogListOf(r.in);
            // A list that is absent or not an array counts as having 0 lines, so that any line
            // asked of it becomes a finding.
            const std::size_t have =
                dialogs.contains(list) && dialogs[list].is_array() ? dialogs[list].size() : 0;
            if (numberOf(r) >= have) {
                findings.push_back({contentRoot + "/story/dialogs.json: field '" + list + "'",
                                    "has " + std::to_string(have) +
                                        " lines; the code asks for line " + r.what + " of " + r.in +
                                        askedBy(m)});
            }
        } else if (r.kind == "clip") {
            // Two flags, because the message tells a level with no group at all from one whose
            // groups lack the clip.
            bool anyGroup = false;
            bool found = false;
            for (const auto& [level, clips] : groups) {
                if (level == r.in) {
                    anyGroup = true;
                    // One group with the clip is enough among those of the same level: with groups
                    // of 2 and 4 named clips, clip 3 is found in the second. The size is compared
                    // first, so the index stays in range.
                    found |= numberOf(r) < clips.size() && !clips[numberOf(r)].empty();
                }
            }
            if (!found) {
                findings.push_back(
                    {contentRoot + "/scenes",
                     anyGroup ? "the sound group " + r.in + " has no clip " + r.what + askedBy(m)
                              : "no sound manager has a sound group " + r.in + ", whose clip " +
                                    r.what + " the code plays" + askedBy(m)});
            }
        } else {
            // Kinds are matched by exact spelling, so a new kind needs its own branch above, or
            // each use of it ends here as a finding.
            findings.push_back({"", "the code declares a requirement of an unknown kind '" +
                                        r.kind + "'" + askedBy(m)});
        }
    }
    return findings;
}

} // namespace lint
