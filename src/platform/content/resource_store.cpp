/*
 * Maps resource names to files below the root and turns them into shared read-only objects. A
 * loader first asks its cache, then checks the name, finds and reads the file, and keeps the
 * result for later calls; scenes skip the cache. Atlases build on the JSON and picture loaders,
 * and sprites on atlases or pictures. A missing file gives nullptr, or an empty list of sprites,
 * and is not remembered, so a later call looks on disk again.
 */
#include "platform/content/resource_store.hpp"

#include "platform/bounded_json.hpp"
#include "platform/content/atlas_reader.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/media_check.hpp"
#include "platform/content/media_info.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

// The lock guards the caches only: a file is read and parsed outside it, so that a thread that
// loads one resource (the page's thread building the game scene) never waits while another (the
// prefetch planner's worker reading a room's templates) reads a file. Two threads that load the
// same file at once both read it; the first answer kept is the one both return.
namespace {

// Hands out a copy of the shared pointer made under the lock, so the resource outlives a later
// clearing of the cache. nullptr means not cached yet.
template <class Cache>
typename Cache::mapped_type cachedIn(std::mutex& mutex, const Cache& cache, std::string_view key) {
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    return it != cache.end() ? it->second : nullptr;
}

template <class Cache>
typename Cache::mapped_type keptIn(std::mutex& mutex, Cache& cache, std::string_view key,
                                   typename Cache::mapped_type value) {
    std::lock_guard lock(mutex);
    // emplace keeps an entry that is already there and drops the new value, so a thread that comes
    // second gets the first one's object.
    return cache.emplace(std::string(key), std::move(value)).first->second;
}

} // namespace

ResourceStore::ResourceStore(std::string root) : root_(std::move(root)) {}

// The caches must go with the root: pictures, atlases, clips and sprites are keyed by name alone
// and would go on answering with the old root's files. References already handed out stay valid.
void ResourceStore::setRoot(std::string root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
    jsonCache_.clear();
    pictures_.clear();
    atlases_.clear();
    clips_.clear();
    pictureSprites_.clear();
}

void ResourceStore::checkName(std::string_view name) {
    auto refuse = [&](const char* why) {
        throw ContentError("resource name '" + excerpt(name) + "' is refused: " + why);
    };
    if (name.empty()) {
        refuse("it is empty");
    }
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        refuse("it must be a relative path below the content root");
    }
    std::size_t start = 0;
    // Compares whole parts between slashes: "rooms/../x" is refused at its second part, while
    // "a..b" passes. The <= lets a name ending in a slash reach its empty last part; start then
    // equals the size, which substr accepts.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(
            start, slash == std::string_view::npos ? name.size() - start : slash - start);
        if (part == "..") {
            refuse("a '..' component would leave the content root");
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
}

std::string ResourceStore::pathFor(std::string_view name, std::string_view extension) const {
    checkName(name);
    return confined(root_ + "/" + std::string(name) + std::string(extension));
}

std::string ResourceStore::templatePath(std::string_view name) const {
    checkName(name);
    return confined(root_ + "/templates/" + std::string(name) + ".json");
}

std::string ResourceStore::scenePath(std::string_view name) const {
    checkName(name);
    return confined(root_ + "/scenes/" + std::string(name) + ".json");
}

std::string ResourceStore::confined(std::string path) const {
    // Names cannot climb out of the root, but a symbolic link inside it could lead anywhere.
    std::error_code ec;
    const fs::path root = fs::canonical(root_, ec);
    const fs::path target = fs::canonical(path, ec);
    if (ec) {
        return path; // nothing there to follow; the caller finds it missing
    }
    const std::string rootText = root.string();
    const std::string targetText = target.string();
    // A bare prefix test would let "/srv/content-old/a" pass for the root "/srv/content", so the
    // character after the prefix must be a slash. A root that itself ends in one, such as "/", has
    // no further slash to look for. The size test comes first to keep the index in range.
    const bool inside = targetText.size() > rootText.size() &&
                        targetText.compare(0, rootText.size(), rootText) == 0 &&
                        (rootText.back() == '/' || targetText[rootText.size()] == '/');
    if (!inside) {
        throw ContentError(path + ": a symbolic link that leads outside the content root (to " +
                           excerpt(targetText) + ")");
    }
    // The path as given, not the resolved one, so cache keys and error messages keep the spelling
    // built from the name.
    return path;
}

std::string ResourceStore::findExisting(std::string_view name,
                                        std::initializer_list<std::string_view> extensions) const {
    // The order of the list decides when several files share a name: with {".ogg", ".wav"} the
    // .ogg is taken if both exist. An empty string means none was found.
    for (std::string_view ext : extensions) {
        std::string path = pathFor(name, ext);
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            return path;
        }
    }
    return {};
}

JsonRef ResourceStore::readJsonFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed;
    try {
        parsed = parseBoundedJson(text.str());
    } catch (const JsonTextError& e) {
        throw ContentError(path + ": malformed JSON: " + e.what());
    }
    return std::make_shared<const nlohmann::json>(std::move(parsed));
}

JsonRef ResourceStore::loadJsonFile(const std::string& path,
                                    std::map<std::string, JsonRef, std::less<>>& cache) {
    // The whole path is the key, so templates and data share one cache: template "door" and data
    // "templates/door" are the same file and the same entry. A malformed file throws before
    // anything is kept.
    if (JsonRef cached = cachedIn(mutex_, cache, path)) {
        return cached;
    }
    JsonRef read = readJsonFile(path);
    return read ? keptIn(mutex_, cache, path, std::move(read)) : nullptr;
}

JsonRef ResourceStore::loadTemplate(std::string_view name) {
    return loadJsonFile(templatePath(name), jsonCache_);
}

JsonRef ResourceStore::loadScene(std::string_view name) {
    // Its parsed tree is several times its text (~0.4 MB for the game's) and of no use once its
    // objects are built.
    return readJsonFile(scenePath(name));
}

JsonRef ResourceStore::loadData(std::string_view name) {
    return loadJsonFile(pathFor(name, ".json"), jsonCache_);
}

PictureRef ResourceStore::loadPicture(std::string_view name) {
    if (PictureRef cached = cachedIn(mutex_, pictures_, name)) {
        return cached;
    }
    std::string path = findExisting(name, {".jpg", ".jpeg", ".png"});
    if (path.empty()) {
        return nullptr;
    }
    auto size = readPictureSize(path);
    if (!size) {
        throw ContentError(path + ": not a PNG or JPEG picture");
    }
    // Refused here, before any backend allocates pixels for it.
    if (std::string fault = pictureSizeFault(size->width, size->height); !fault.empty()) {
        throw ContentError(path + ": " + fault);
    }
    return keptIn(
        mutex_, pictures_, name,
        std::make_shared<Picture>(Picture{std::string(name), path, size->width, size->height}));
}

std::shared_ptr<const SpriteAtlas> ResourceStore::loadAtlas(std::string_view name) {
    if (auto cached = cachedIn(mutex_, atlases_, name)) {
        return cached;
    }
    std::string path = pathFor(name, ".atlas.json");
    JsonRef data = loadJsonFile(path, jsonCache_);
    if (!data) {
        return nullptr;
    }
    // No lock may be held here: loadPicture locks the same mutex, which is not recursive.
    std::shared_ptr<const SpriteAtlas> atlas =
        readAtlas(*data, std::string(name), path,
                  [this](const std::string& sheet) { return loadPicture(sheet); });
    return keptIn(mutex_, atlases_, name, std::move(atlas));
}

SpriteRef ResourceStore::loadSprite(std::string_view name) {
    // "icons/ui:star" splits at the first colon into atlas "icons/ui" and sprite "star". The split
    // has to come before checkName, which refuses a colon. A missing atlas and a missing sprite
    // both give nullptr.
    auto colon = name.find(':');
    if (colon != std::string_view::npos) {
        auto atlas = loadAtlas(name.substr(0, colon));
        if (!atlas) {
            return nullptr;
        }
        std::string_view spriteName = name.substr(colon + 1);
        for (const auto& sprite : atlas->sprites) {
            if (sprite->name == spriteName) {
                return sprite;
            }
        }
        return nullptr;
    }
    if (SpriteRef cached = cachedIn(mutex_, pictureSprites_, name)) {
        return cached;
    }
    PictureRef picture = loadPicture(name);
    if (!picture) {
        return nullptr;
    }
    // The sprite covers the whole picture and takes the last part of the name: "rooms/hall" at 800
    // by 600 gives "hall" with the rectangle 0, 0, 800, 600. The cache uses the full name, so
    // "attic/hall" is a separate entry.
    auto slash = name.rfind('/');
    return keptIn(mutex_, pictureSprites_, name,
                  std::make_shared<Sprite>(Sprite{
                      std::string(slash == std::string_view::npos ? name : name.substr(slash + 1)),
                      picture, 0, 0, picture->width, picture->height}));
}

std::vector<SpriteRef> ResourceStore::loadAllSprites(std::string_view atlasName) {
    auto atlas = loadAtlas(atlasName);
    return atlas ? atlas->sprites : std::vector<SpriteRef>{};
}

ClipRef ResourceStore::loadClip(std::string_view name) {
    if (ClipRef cached = cachedIn(mutex_, clips_, name)) {
        return cached;
    }
    std::string path = findExisting(name, {".ogg", ".wav"});
    if (path.empty()) {
        return nullptr;
    }
    auto info = readSoundInfo(path);
    if (!info) {
        throw ContentError(path + ": not an Ogg Vorbis or WAV sound");
    }
    auto slash = name.rfind('/');
    // Filled in completely before keptIn publishes it, because from then on other threads may hold
    // it, and they see it as const.
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    clip->resourceName = std::string(name);
    clip->path = path;
    clip->lengthSeconds = info->lengthSeconds;
    clip->sampleRate = info->sampleRate;
    clip->channels = info->channels;
    return keptIn(mutex_, clips_, name, std::move(clip));
}

} // namespace engine
