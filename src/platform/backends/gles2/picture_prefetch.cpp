#include "platform/backends/gles2/picture_prefetch.hpp"

#include "platform/content/resource_store.hpp"
#include "platform/files.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"

#include <algorithm>
#include <set>

namespace engine::gles2 {

namespace {

// A room names a few doors; a bound keeps a template full of names from queueing the whole game.
constexpr std::size_t kMostPictures = 8;

void collectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_array() || value.is_object()) {
        for (const auto& item : value) {
            collectStrings(item, out);
        }
    }
}

std::string pictureFile(ResourceStore& store, const std::string& name) {
    for (const char* extension : {".jpg", ".png"}) {
        std::string path = store.pathFor(name, extension);
        if (fileExists(path)) {
            return path;
        }
    }
    return {};
}

void walk(ResourceStore& store, const std::string& name, int depth, std::set<std::string>& visited,
          std::vector<std::string>& pictures) {
    if (!visited.insert(name).second) {
        return;
    }
    JsonRef json;
    try {
        json = store.loadTemplate(name);
    } catch (const std::exception&) {
        return; // a broken template is reported when the game loads it
    }
    if (!json) {
        return;
    }
    std::vector<std::string> strings;
    collectStrings(*json, strings);
    for (const std::string& s : strings) {
        if (s.empty() || pictures.size() >= kMostPictures) {
            continue;
        }
        try {
            if (std::string path = pictureFile(store, s); !path.empty()) {
                if (std::find(pictures.begin(), pictures.end(), path) == pictures.end()) {
                    pictures.push_back(path);
                }
            } else if (depth > 0 && fileExists(store.templatePath(s))) {
                walk(store, s, depth - 1, visited, pictures);
            }
        } catch (const std::exception&) {
            // Not a resource name at all (it would leave the content folder).
        }
    }
}

} // namespace

std::vector<std::string> picturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                            int depth) {
    std::set<std::string> visited;
    std::vector<std::string> pictures;
    walk(store, templateName, depth, visited, pictures);
    return pictures;
}

std::vector<std::string> PrefetchPlanner::update(const World& world, ResourceStore& store) {
    const MeshRenderer* panorama = nullptr;
    for (const MeshRenderer* mesh : world.findComponents<MeshRenderer>()) {
        if (mesh->shape == MeshShape::Sphere && mesh->visible()) {
            panorama = mesh;
            break;
        }
    }
    if (!panorama) {
        return {};
    }
    const SceneObject* root = &panorama->object();
    while (root->parent()) {
        root = root->parent();
    }
    if (root->name() == lastRoot_) {
        return {};
    }
    lastRoot_ = root->name();
    // The room is on screen already; its doors (templates of their own, or fields naming the
    // next room) lead one or two levels down.
    return picturesOfTemplate(store, lastRoot_, 2);
}

} // namespace engine::gles2
