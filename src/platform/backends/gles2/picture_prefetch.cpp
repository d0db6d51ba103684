#include "platform/backends/gles2/picture_prefetch.hpp"

#include "platform/content/named_resources.hpp"
#include "platform/content/resource_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene_object.hpp"
#include "platform/scene/world.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine::gles2 {

namespace {

struct PictureFile {
    std::string path;
    long long pixels = 0;
};

// Doors followed from a room to reach every room of the game.
constexpr int kEveryRoom = 64;

// A panorama of 2048x1024 and more: 4 MB at 16 bits, 1 MB at half size.
constexpr long long kLargePixels = 2048LL * 1024;

// The files of the pictures a list of resources names, larger first; names that are no
// resource are passed over (building the content reports them).
PictureList picturesOf(ResourceStore& store, const NamedResources& named,
                       const std::vector<std::string>& already = {}) {
    std::vector<PictureFile> files;
    std::vector<std::string> seen = already;
    auto add = [&](const PictureRef& picture) {
        if (!picture || std::find(seen.begin(), seen.end(), picture->path) != seen.end()) {
            return;
        }
        seen.push_back(picture->path);
        files.push_back({picture->path, static_cast<long long>(picture->width) * picture->height});
    };
    PictureList list;
    // A sprite that is not its whole picture is a part of a sheet; any other use needs it whole.
    auto addPart = [&](const Sprite& sprite, SheetParts::Map& parts) {
        const Picture& sheet = *sprite.picture;
        if (sprite.width > 0 && sprite.height > 0 &&
            (sprite.width < sheet.width || sprite.height < sheet.height)) {
            parts[sheet.path].push_back({sprite.x, sprite.y, sprite.width, sprite.height});
        } else {
            list.wholeSheets.insert(sheet.path);
        }
    };
    for (const std::string& name : named.pictures) {
        try {
            if (PictureRef picture = store.loadPicture(name)) {
                list.wholeSheets.insert(picture->path);
                add(picture);
            }
        } catch (const std::exception&) {
        }
    }
    for (const std::string& name : named.sprites) {
        try {
            if (SpriteRef sprite = store.loadSprite(name); sprite && sprite->picture) {
                addPart(*sprite, list.parts);
                add(sprite->picture);
            }
        } catch (const std::exception&) {
        }
    }
    std::set<std::string> closeUps;
    for (const std::string& name : named.closeUps) {
        try {
            if (SpriteRef sprite = store.loadSprite(name); sprite && sprite->picture) {
                if (std::find(seen.begin(), seen.end(), sprite->picture->path) == seen.end()) {
                    closeUps.insert(sprite->picture->path);
                }
                addPart(*sprite, list.closeUpParts);
                add(sprite->picture);
            }
        } catch (const std::exception&) {
        }
    }
    std::stable_sort(files.begin(), files.end(), [](const PictureFile& a, const PictureFile& b) {
        return a.pixels > b.pixels;
    });
    for (PictureFile& file : files) {
        if (file.pixels >= kLargePixels) {
            list.large.insert(file.path);
        }
        if (closeUps.count(file.path)) {
            list.closeUps.insert(file.path);
        }
        list.paths.push_back(std::move(file.path));
    }
    return list;
}

void appendNew(std::vector<std::string>& to, const std::vector<std::string>& from) {
    for (const std::string& path : from) {
        if (std::find(to.begin(), to.end(), path) == to.end()) {
            to.push_back(path);
        }
    }
}

void appendNew(PictureList& to, const PictureList& from) {
    for (const std::string& path : from.paths) {
        // A sheet one object shows in the room itself is wanted with the room, whatever a
        // close-up does with it.
        if (from.closeUps.count(path) &&
            std::find(to.paths.begin(), to.paths.end(), path) == to.paths.end()) {
            to.closeUps.insert(path);
        }
    }
    for (const std::string& path : from.paths) {
        if (!from.closeUps.count(path)) {
            to.closeUps.erase(path);
        }
    }
    appendNew(to.paths, from.paths);
    to.large.insert(from.large.begin(), from.large.end());
    for (auto [into, parts] :
         {std::pair{&to.parts, &from.parts}, std::pair{&to.closeUpParts, &from.closeUpParts}}) {
        for (const auto& [path, list] : *parts) {
            std::vector<SheetPart>& own = (*into)[path];
            own.insert(own.end(), list.begin(), list.end());
        }
    }
    to.wholeSheets.insert(from.wholeSheets.begin(), from.wholeSheets.end());
}

// The pictures without those only a close-up shows.
std::vector<std::string> withoutCloseUps(const PictureList& list) {
    std::vector<std::string> paths;
    for (const std::string& path : list.paths) {
        if (!list.closeUps.count(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// The root object of the visible panorama: the room on screen, named after its template.
const SceneObject* roomOnScreen(const World& world) {
    for (const MeshRenderer* mesh : world.findComponents<MeshRenderer>()) {
        if (mesh->shape == MeshShape::Sphere && mesh->visible()) {
            const SceneObject* root = &mesh->object();
            while (root->parent()) {
                root = root->parent();
            }
            return root;
        }
    }
    return nullptr;
}

// Whether the world holds a room at all, shown or not: a door builds the room ahead before it
// destroys the room it leaves, so only a scene without rooms (the menu) has none.
bool holdsARoom(const World& world) {
    for (const MeshRenderer* mesh : world.findComponents<MeshRenderer>()) {
        if (mesh->shape == MeshShape::Sphere) {
            return true;
        }
    }
    return false;
}

} // namespace

PictureList sizedPicturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                    int depth) {
    PictureList pictures;
    std::vector<std::string> visited{templateName};
    std::vector<std::string> level{templateName};
    for (int d = 0; d <= depth && !level.empty(); ++d) {
        std::vector<std::string> next;
        for (const std::string& name : level) {
            NamedResources named = resourcesOfTemplate(store, name);
            appendNew(pictures, picturesOf(store, named, pictures.paths));
            for (const std::string& target : named.templates) {
                if (std::find(visited.begin(), visited.end(), target) == visited.end()) {
                    visited.push_back(target);
                    next.push_back(target);
                }
            }
        }
        level = std::move(next);
    }
    return pictures;
}

PictureList sizedPicturesOfScene(ResourceStore& store, const std::string& sceneName) {
    return picturesOf(store, resourcesOfScene(store, sceneName));
}

PictureList scenePicturesOutsideRooms(ResourceStore& store, const std::string& sceneName,
                                      const std::vector<std::string>& rooms) {
    PictureList pictures = sizedPicturesOfScene(store, sceneName);
    std::set<std::string> inRooms;
    for (const std::string& room : rooms) {
        for (std::string& path : sizedPicturesOfTemplate(store, room, kEveryRoom).paths) {
            inRooms.insert(std::move(path));
        }
    }
    std::erase_if(pictures.paths, [&](const std::string& path) { return inRooms.count(path) > 0; });
    for (const std::string& path : inRooms) {
        pictures.large.erase(path);
    }
    return pictures;
}

std::vector<std::string> picturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                            int depth) {
    return sizedPicturesOfTemplate(store, templateName, depth).paths;
}

std::vector<std::string> picturesOfScene(ResourceStore& store, const std::string& sceneName) {
    return sizedPicturesOfScene(store, sceneName).paths;
}

PrefetchPlanner::~PrefetchPlanner() {
    for (Job& job : jobs_) {
        job.pictures.wait();
    }
}

PrefetchPlanner::Plan PrefetchPlanner::update(const World& world, ResourceStore& store,
                                              bool worldHidden) {
    Plan plan;
    const SceneObject* room = roomOnScreen(world);
    if (!room && !currentRoom_.empty() && !world.findByName(currentRoom_) && !holdsARoom(world)) {
        // The game's scene is gone (the menu after the ending): nothing of its rooms is near.
        currentRoom_.clear();
        leftRoom_.clear();
        currentPictures_ = {};
        leftPictures_ = {};
        plan.keepChanged = true;
    }
    if (room && room->name() != currentRoom_) {
        leftRoom_ = std::exchange(currentRoom_, room->name());
        leftPictures_ = std::move(currentPictures_);
        currentPictures_ = {};
        // What was expected has come: its pictures are the room's own until the room's are
        // read (a few frames in which the budget would otherwise let its panorama go before
        // its first drawing). Another room (a scene's first view, passing by) leaves it
        // expected: the door tapped last still leads there.
        if (currentRoom_ == expectedRoom_) {
            currentPictures_ = std::move(expectedPictures_);
            expectedPictures_ = {};
            expectedRoom_.clear();
            crossing_ = false;
        }
        plan.keepChanged = true;
        jobs_.push_back(
            {currentRoom_, std::async(std::launch::async, [&store, name = currentRoom_] {
                 return sizedPicturesOfTemplate(store, name);
             })});
    }
    // A scene expected together with a room (the game and the room it resumes in) finds its
    // rooms from there.
    std::vector<std::string> rooms;
    if (!currentRoom_.empty()) {
        rooms.push_back(currentRoom_);
    }
    for (LookAhead::Expected& expected : store.lookAhead().take()) {
        bool scene = expected.kind == LookAhead::Expected::Kind::Scene;
        if (!scene) {
            rooms.push_back(expected.name);
        }
        jobs_.push_back({{},
                         std::async(std::launch::async,
                                    [&store, scene, name = expected.name, rooms] {
                                        return scene ? scenePicturesOutsideRooms(store, name, rooms)
                                                     : sizedPicturesOfTemplate(store, name);
                                    }),
                         scene,
                         scene ? std::string() : expected.name});
    }
    // Answers are taken in the order the questions came.
    while (!jobs_.empty() &&
           jobs_.front().pictures.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        PictureList pictures = job.pictures.get();
        if (job.scene) {
            appendNew(plan.prefetch, pictures.paths);
            scenePictures_ = std::move(pictures);
        } else if (job.room.empty()) {
            appendNew(plan.prefetch, withoutCloseUps(pictures));
            // The room of the door tapped last: one tapped before (a locked one) is not where
            // the player is going, and holding both would hold two extra rooms. One already on
            // the screen is kept as such.
            if (job.expected != currentRoom_) {
                expectedPictures_ = std::move(pictures);
                expectedRoom_ = job.expected;
                crossing_ = false; // a new walk: the room on screen is seen until it is hidden
                // Walking on elsewhere: the room before this one is no longer next door.
                if (job.expected != leftRoom_) {
                    leftPictures_ = {};
                }
            }
        } else if (job.room == currentRoom_) {
            // The room is on the screen: its close-ups can open now.
            appendNew(plan.prefetch,
                      std::vector<std::string>(pictures.closeUps.begin(), pictures.closeUps.end()));
            currentPictures_ = std::move(pictures);
        }
        plan.keepChanged = true;
    }
    if (worldHidden && !expectedRoom_.empty() && !crossing_) {
        crossing_ = true;
        plan.keepChanged = true;
    }
    if (plan.keepChanged) {
        rebuildKeep();
    }
    return plan;
}

void PrefetchPlanner::rebuildKeep() {
    keep_ = {};
    // Where a list's large panoramas go; its other pictures are kept whole.
    auto keep = [this](const PictureList& list, bool closeUps, std::set<std::string>* large) {
        for (const std::string& path : list.paths) {
            if (!closeUps && list.closeUps.count(path)) {
                continue;
            }
            (large && list.large.count(path) ? *large : keep_.whole).insert(path);
        }
    };
    keep(scenePictures_, false, nullptr);
    // A close-up opens only in the room on the screen, and not once a door out is tapped.
    const bool leaving = !expectedRoom_.empty();
    keep(currentPictures_, !leaving, crossing_ ? &keep_.leaving : nullptr);
    keep(expectedPictures_, false, crossing_ ? nullptr : &keep_.held);
    // The room left: its panoramas held small, its other pictures as they are.
    keep(leftPictures_, false, &keep_.held);
    keep_.parts = keptParts();
}

SheetParts::Map PrefetchPlanner::keptParts() const {
    SheetParts::Map parts;
    auto add = [&](const SheetParts::Map& from) {
        for (const auto& [path, list] : from) {
            // A sheet as large as a panorama is in `held` for the room left, or `leaving` for
            // the room walked out of (only a JPEG can be held small: a sheet stays as it is).
            if (keep_.whole.count(path) || keep_.held.count(path) || keep_.leaving.count(path)) {
                std::vector<SheetPart>& own = parts[path];
                own.insert(own.end(), list.begin(), list.end());
            }
        }
    };
    for (const PictureList* list :
         {&scenePictures_, &currentPictures_, &expectedPictures_, &leftPictures_}) {
        add(list->parts);
    }
    // As the keep: a close-up opens only in the room on the screen, until a door out is tapped.
    if (expectedRoom_.empty()) {
        add(currentPictures_.closeUpParts);
    }
    // Sheets drawn all through the scene (the interface's) and any shown whole stay whole.
    for (const std::string& path : scenePictures_.paths) {
        parts.erase(path);
    }
    for (const PictureList* list :
         {&scenePictures_, &currentPictures_, &expectedPictures_, &leftPictures_}) {
        for (const std::string& path : list->wholeSheets) {
            parts.erase(path);
        }
    }
    return parts;
}

} // namespace engine::gles2
