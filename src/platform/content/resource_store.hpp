#pragma once

#include "platform/content/look_ahead.hpp"
#include "platform/content/resources.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using JsonRef = std::shared_ptr<const nlohmann::json>;

// Loads content by resource name: a path below the content root without extension, '/'
// separated. Names that would leave the root (absolute, "..", backslashes) are refused with a
// ContentError. Loaded resources are cached; the store is safe to use from a loading thread.
//
//   templates  templates/<name>.json      scenes  scenes/<name>.json
//   pictures   <name>.jpg | .png          atlases <name>.atlas.json
//   clips      <name>.ogg | .wav          data    <name>.json
class ResourceStore {
public:
    explicit ResourceStore(std::string root);

    const std::string& root() const { return root_; }
    void setRoot(std::string root);

    // Each returns nullptr when there is no such resource; a resource that exists but is
    // malformed raises ContentError naming its file.
    JsonRef loadTemplate(std::string_view name);
    // A scene is read afresh each time (it is built once per load), not kept in the cache.
    JsonRef loadScene(std::string_view name);
    JsonRef loadData(std::string_view name);
    PictureRef loadPicture(std::string_view name);
    std::shared_ptr<const SpriteAtlas> loadAtlas(std::string_view name);
    // "atlas:sprite" names a sprite of an atlas; any other name a whole picture as one sprite.
    SpriteRef loadSprite(std::string_view name);
    // All sprites of an atlas in the atlas's order, or an empty list.
    std::vector<SpriteRef> loadAllSprites(std::string_view atlasName);
    ClipRef loadClip(std::string_view name);

    // The file a resource name maps to, for tools and backends (checked like every name, and
    // confined to the root after following links).
    std::string pathFor(std::string_view name, std::string_view extension) const;
    std::string templatePath(std::string_view name) const;
    std::string scenePath(std::string_view name) const;

    // Checks a resource name; throws ContentError when it could leave the content root.
    static void checkName(std::string_view name);

    // What the game will probably show soon, for a backend that prepares pictures ahead.
    LookAhead& lookAhead() { return lookAhead_; }

private:
    JsonRef loadJsonFile(const std::string& path,
                         std::map<std::string, JsonRef, std::less<>>& cache);
    static JsonRef readJsonFile(const std::string& path);
    // The path, or a ContentError when the file there, once links are followed, lies outside
    // the root.
    std::string confined(std::string path) const;
    std::string findExisting(std::string_view name,
                             std::initializer_list<std::string_view> extensions) const;

    std::string root_;
    std::mutex mutex_; // held for a cache's lookup or insertion only
    std::map<std::string, JsonRef, std::less<>> jsonCache_;
    std::map<std::string, PictureRef, std::less<>> pictures_;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> atlases_;
    std::map<std::string, ClipRef, std::less<>> clips_;
    std::map<std::string, SpriteRef, std::less<>> pictureSprites_;
    LookAhead lookAhead_;
};

} // namespace engine
