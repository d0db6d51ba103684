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

// A room leads to a few others, and each decoded 4K panorama waits in memory until the screen
// is dark: a small bound keeps a template full of names from queueing the whole game.
constexpr std::size_t kMostPictures = 4;

struct Found {
    std::vector<std::string> panoramas; // pictures of inside-out spheres, wanted first
    std::vector<std::string> others;
};

bool isPanoramaComponent(const nlohmann::json& value) {
    return value.is_object() && value.value("type", "") == "MeshRenderer" &&
           value.value("shape", "") == "sphere";
}

// Every string in a template, with whether it sits in a panorama sphere's component.
void collectStrings(const nlohmann::json& value, bool inPanorama,
                    std::vector<std::pair<std::string, bool>>& out) {
    if (value.is_string()) {
        out.emplace_back(value.get<std::string>(), inPanorama);
    } else if (value.is_array() || value.is_object()) {
        bool panorama = inPanorama || isPanoramaComponent(value);
        for (const auto& item : value) {
            collectStrings(item, panorama, out);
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

void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) {
        list.push_back(path);
    }
}

// Breadth first, so the rooms one door away come before those two doors away.
Found walk(ResourceStore& store, const std::string& start, int depth) {
    Found found;
    std::set<std::string> visited{start};
    std::vector<std::string> level{start};
    for (int d = 0; d <= depth && !level.empty(); ++d) {
        std::vector<std::string> nextLevel;
        for (const std::string& name : level) {
            JsonRef json;
            try {
                json = store.loadTemplate(name);
            } catch (const std::exception&) {
                continue; // a broken template is reported when the game loads it
            }
            if (!json) {
                continue;
            }
            std::vector<std::pair<std::string, bool>> strings;
            collectStrings(*json, false, strings);
            for (const auto& [text, inPanorama] : strings) {
                if (text.empty()) {
                    continue;
                }
                try {
                    if (std::string path = pictureFile(store, text); !path.empty()) {
                        addOnce(inPanorama ? found.panoramas : found.others, path);
                    } else if (d < depth && !visited.count(text) &&
                               fileExists(store.templatePath(text))) {
                        visited.insert(text);
                        nextLevel.push_back(text);
                    }
                } catch (const std::exception&) {
                    // Not a resource name at all (it would leave the content folder).
                }
            }
        }
        level = std::move(nextLevel);
    }
    return found;
}

} // namespace

std::vector<std::string> picturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                            int depth) {
    Found found = walk(store, templateName, depth);
    std::vector<std::string> pictures = found.panoramas;
    for (const std::string& path : found.others) {
        addOnce(pictures, path);
    }
    if (pictures.size() > kMostPictures) {
        pictures.resize(kMostPictures);
    }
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
