/*
 * Checks files before and beside the game's rules: the shape of parsed descriptions, and the media
 * on disk. checkShape sends the objects of a template or scene through ShapeWalk, which tests
 * types from the top down and gathers findings with their object paths. checkMediaFiles lists the
 * content root, reports links that lead out of it, and hands pictures, sounds and atlases to the
 * engine's own checks. The two share no state.
 */
#include "file_rules.hpp"

#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/media_check.hpp"
#include "platform/content/resource_store.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lint {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gathers the findings of one file while going down its objects. It keeps a reference to the file,
// which must outlive the walk.
struct ShapeWalk {
    const ContentFile& file;
    std::vector<Finding> findings;

    // An empty path means that no object has been named yet, as at a root, and the object part is
    // then left out of the text.
    void fault(const std::string& path, const std::string& field, const std::string& what) {
        std::string where = file.path;
        if (!path.empty()) {
            where += ": object '" + path + "'";
        }
        findings.push_back({where + ": field '" + field + "'", what});
    }

    // An absent key passes, since these fields are optional, but a null value does not. After
    // true, value() with a text default cannot throw on this key.
    bool text(const json& object, const char* key, const std::string& path) {
        if (object.contains(key) && !object[key].is_string()) {
            fault(path, key, "expected a text but found " + engine::excerptOf(object[key]));
            return false;
        }
        return true;
    }

    bool list(const json& object, const char* key, const std::string& path) {
        if (object.contains(key) && !object[key].is_array()) {
            fault(path, key, "expected a list but found " + engine::excerptOf(object[key]));
            return false;
        }
        return true;
    }

    void object(const json& description, const std::string& parentPath) {
        // Something that is not an object has no name of its own, so it is reported under its
        // parent's path.
        if (!description.is_object()) {
            fault(parentPath, "children",
                  "expected objects but found " + engine::excerptOf(description));
            return;
        }
        // Name and template come first because the path is built from them, and value() throws on
        // a wrong type. Until then only the parent's path can be given.
        if (!text(description, "name", parentPath) || !text(description, "template", parentPath)) {
            return;
        }
        // Falls back from name to template to "Object", as walk in content_rules.cpp does, so both
        // report the same path for an object.
        std::string name =
            description.value("name", description.value("template", std::string("Object")));
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!text(description, "tag", path) || !list(description, "components", path) ||
            !list(description, "children", path)) {
            return;
        }
        for (const json& component : description.value("components", json::array())) {
            if (!component.is_object() || !component.contains("type") ||
                !component["type"].is_string()) {
                fault(path, "components",
                      "each component needs a \"type\" text, not " + engine::excerptOf(component));
                return;
            }
        }
        // A finding ends the look at its own object, but its siblings are still visited.
        for (const json& child : description.value("children", json::array())) {
            object(child, path);
        }
    }
};

// A file that cannot be opened gives an empty list, which goes to the media check as zero bytes.
std::vector<std::uint8_t> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lowered(std::string text) {
    // The unsigned char matters: tolower is undefined for negative values other than EOF, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size is compared first because the subtraction below would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::vector<Finding> checkShape(const ContentFile& file) {
    ShapeWalk walk{file, {}};
    if (file.isScene) {
        if (!file.data.is_object() || !file.data.contains("objects") ||
            !file.data["objects"].is_array()) {
            return {{file.path, "a scene is {\"objects\": [...]}"}};
        }
        for (const json& object : file.data["objects"]) {
            walk.object(object, "");
            // Stops after the first root with findings; later roots are not looked at.
            if (!walk.findings.empty()) {
                break;
            }
        }
    } else {
        walk.object(file.data, "");
    }
    return walk.findings;
}

std::vector<Finding> checkMediaFiles(const std::string& contentRoot,
                                     engine::ResourceStore& resources) {
    std::vector<Finding> findings;
    std::error_code ec;
    // The root is resolved to its real path so that it can be compared with resolved link targets
    // below. A folder that does not exist ends the check with a single finding.
    const fs::path root = fs::canonical(contentRoot, ec);
    if (ec) {
        return {{contentRoot, "the content root cannot be read: " + ec.message()}};
    }
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        paths.push_back(it->path());
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        // Put back under the root as the caller wrote it, so that the report does not show the
        // resolved path.
        const std::string shown = (fs::path(contentRoot) / path.lexically_relative(root)).string();
        if (fs::is_symlink(path, ec)) {
            const fs::path target = fs::weakly_canonical(path, ec);
            // Compares whole path parts, not characters: with root /a/content, the target
            // /a/content2/x differs at the last part of the root and counts as outside. A plain
            // text prefix would let it through.
            const auto mismatch =
                std::mismatch(root.begin(), root.end(), target.begin(), target.end());
            if (ec || mismatch.first != root.end()) {
                findings.push_back({shown, "a symbolic link that leads outside the content root"});
                continue;
            }
        }
        // Follows links, so a link to a file inside the root is checked like the file itself,
        // while folders are skipped.
        if (!fs::is_regular_file(path, ec)) {
            continue;
        }
        const std::string name = lowered(path.filename().string());
        std::string fault;
        if (endsWith(name, ".jpg") || endsWith(name, ".jpeg") || endsWith(name, ".png")) {
            const std::vector<std::uint8_t> bytes = readWhole(path);
            fault = engine::pictureFault({bytes.data(), bytes.size()});
        } else if (endsWith(name, ".ogg") || endsWith(name, ".wav")) {
            const std::vector<std::uint8_t> bytes = readWhole(path);
            fault = engine::soundFault({bytes.data(), bytes.size()});
        } else if (endsWith(name, ".atlas.json")) {
            // Resource names are relative to the root and have no ending: "ui/icons.atlas.json"
            // becomes "ui/icons". The original path is used, not the lowered name, to keep the
            // case of the letters.
            std::string resource = path.lexically_relative(root).generic_string();
            resource.resize(resource.size() - std::string(".atlas.json").size());
            try {
                resources.loadAtlas(resource);
            } catch (const engine::ContentError& error) {
                // The place is left empty, so the report prints the error's own text alone.
                findings.push_back({"", error.what()});
            }
        }
        if (!fault.empty()) {
            findings.push_back({shown, fault});
        }
    }
    return findings;
}

} // namespace lint
