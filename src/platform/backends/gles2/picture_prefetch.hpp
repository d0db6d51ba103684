#pragma once

#include "platform/backends/gles2/texture_cache.hpp"

#include <deque>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace engine {
class ResourceStore;
class World;
} // namespace engine

namespace engine::gles2 {

// The picture files a template shows, read through the field tables (its pictures and the
// sheets of its sprites, those of the templates it is built from included), and, `depth` levels
// further, those of the templates its fields name (a room names the rooms its doors lead to).
// Nearer templates come first; within one, larger pictures first, as they take longest.
std::vector<std::string> picturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                            int depth = 0);
// The same for a scene: its objects' pictures and those of the templates they are built from.
std::vector<std::string> picturesOfScene(ResourceStore& store, const std::string& sceneName);

// The files, in the same order, with those large enough to be held at half size off the screen
// (a room's panorama; not a close-up or a sprite).
struct PictureList {
    std::vector<std::string> paths;
    std::set<std::string> large;
    // Those only a close-up the room opens shows: wanted while the room is on the screen.
    std::set<std::string> closeUps;
    // The rectangles of the sprites named on each sheet: those the objects show, and those only
    // a close-up shows. A sheet also named as a whole picture is in `wholeSheets`.
    SheetParts::Map parts;
    SheetParts::Map closeUpParts;
    std::set<std::string> wholeSheets;
};
PictureList sizedPicturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                    int depth = 0);
PictureList sizedPicturesOfScene(ResourceStore& store, const std::string& sceneName);
// The scene's pictures that none of the rooms reachable from `rooms` shows: its interface,
// drawn in every room. A close-up sheet that a room also names (its safe, its mirror) is that
// room's, held near it rather than all through the game.
PictureList scenePicturesOutsideRooms(ResourceStore& store, const std::string& sceneName,
                                      const std::vector<std::string>& rooms);

// Decides what to prepare ahead and what to keep on the GPU, from the room on screen (the root
// object that holds the visible panorama) and from what the game said it expects next. The
// content is read on a worker (a room's templates and picture headers take tens of
// milliseconds the first time), so its answers come a few frames after the question.
class PrefetchPlanner {
public:
    struct Plan {
        std::vector<std::string> prefetch; // files to get ready, the first most urgent
        bool keepChanged = false;          // `keep` is new since the last plan
    };
    ~PrefetchPlanner();
    // `worldHidden`: the frame about to be drawn covers the world (the walk's black).
    Plan update(const World& world, ResourceStore& store, bool worldHidden = false);
    // The files not to evict: the room on screen, the room just left (its panoramas held at half
    // size), what is expected, and the pictures of the scene announced last (its interface
    // sheets are shown in every room). The room a door leads to has its panoramas held at half
    // size while the room on screen is still seen; once the world is hidden on the way there the
    // two change places, so that two whole rooms are never up at once.
    const TextureCache::Keep& keep() const { return keep_; }
    // Content is still being read for an earlier question.
    bool busy() const { return !jobs_.empty(); }

private:
    struct Job {
        std::string room; // the room whose pictures these are, or empty for an expectation
        std::future<PictureList> pictures;
        bool scene = false;   // an expected scene's
        std::string expected; // the expected template's name
    };
    void rebuildKeep();
    // The sheets kept in parts: the sprites that the pictures kept for each room name.
    SheetParts::Map keptParts() const;

    std::deque<Job> jobs_;
    std::string currentRoom_;
    std::string leftRoom_;
    PictureList currentPictures_;
    PictureList leftPictures_;
    PictureList expectedPictures_;
    std::string expectedRoom_;
    // The world was hidden since the door to expectedRoom_ was tapped: the room ahead comes up
    // whole and the room on screen is held small.
    bool crossing_ = false;
    PictureList scenePictures_;
    TextureCache::Keep keep_;
};

} // namespace engine::gles2
