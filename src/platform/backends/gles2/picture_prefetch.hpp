#pragma once

#include <string>
#include <vector>

namespace engine {
class ResourceStore;
class World;
} // namespace engine

namespace engine::gles2 {

// The picture files a template may show when it is instantiated, and those of the templates it
// names in turn down to `depth` more levels: a room names the rooms its doors lead to, so the
// rooms next door are found without knowing what a door is. Any string in a template that names
// a picture or a template counts; names that are no resource are passed over. Panoramas (the
// pictures of inside-out spheres) come first, nearer rooms before farther ones, and only the
// first few are returned.
std::vector<std::string> picturesOfTemplate(ResourceStore& store, const std::string& templateName,
                                            int depth);

// Decides when to look ahead: whenever the root object that holds the panorama changes (a new
// room, named after its template), it returns the pictures of that room's neighbours.
class PrefetchPlanner {
public:
    // Pictures to decode now; empty when nothing changed since the last call.
    std::vector<std::string> update(const World& world, ResourceStore& store);

private:
    std::string lastRoot_;
};

} // namespace engine::gles2
