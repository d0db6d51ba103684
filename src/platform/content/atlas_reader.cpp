/*
 * Turns an atlas description into sprites that share one sheet picture, or throws a ContentError
 * at the first problem found. The reader takes the sheet first, because each sprite's rectangle is
 * then measured against its size. Small helpers fetch one member each and check its kind, so a
 * wrong value stops the load before it reaches a sprite. The file path and a field label such as
 * sprites[2].w travel through every helper purely to build the message.
 */
#include "platform/content/atlas_reader.hpp"

#include "platform/bounded_json.hpp"
#include "platform/content/content_error.hpp"

#include <limits>

namespace engine {

namespace {

// Never returns, so callers may use the value they have just tested without an else branch.
[[noreturn]] void refuse(const std::string& path, const std::string& field,
                         const std::string& what) {
    throw ContentError(path + ": field '" + field + "': " + what);
}

// The result refers into `object`, so it is valid only while that JSON lives unchanged. `key` is
// what is looked up, while `field` is the fuller label shown in errors.
const nlohmann::json& member(const nlohmann::json& object, const char* key, const std::string& path,
                             const std::string& field) {
    auto found = object.find(key);
    if (found == object.end()) {
        refuse(path, field, "missing");
    }
    return *found;
}

std::string text(const nlohmann::json& object, const char* key, const std::string& path,
                 const std::string& field) {
    const nlohmann::json& value = member(object, key, path, field);
    if (!value.is_string()) {
        refuse(path, field, "should be a string but is " + excerptOf(value));
    }
    return value.get<std::string>();
}

// Accepts 0 up to the largest int. A value written as 3.0 is refused, because the parser stores it
// as a floating-point number.
int pixels(const nlohmann::json& object, const char* key, const std::string& path,
           const std::string& field) {
    const nlohmann::json& value = member(object, key, path, field);
    const bool whole =
        value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
    // The sign is tested first: read as unsigned, -1 would become a huge number. The upper limit
    // keeps the final cast from changing the value, so 2147483648 is refused where int has 32
    // bits.
    if (!whole ||
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        refuse(path, field, "should be a whole number of pixels but is " + excerptOf(value));
    }
    return static_cast<int>(value.get<std::uint64_t>());
}

} // namespace

std::shared_ptr<SpriteAtlas>
readAtlas(const nlohmann::json& data, const std::string& name, const std::string& path,
          const std::function<PictureRef(const std::string&)>& sheetNamed) {
    if (!data.is_object()) {
        throw ContentError(path + ": an atlas is a JSON object");
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = name;
    const std::string sheetName = text(data, "picture", path, "picture");
    atlas->sheet = sheetNamed(sheetName);
    // An empty sheet has to stop here, since the bounds test below reads its width and height.
    if (!atlas->sheet) {
        refuse(path, "picture", "no picture named '" + excerpt(sheetName) + "'");
    }
    const nlohmann::json& sprites = member(data, "sprites", path, "sprites");
    if (!sprites.is_array()) {
        refuse(path, "sprites", "should be a list but is " + excerptOf(sprites));
    }
    for (std::size_t index = 0; index < sprites.size(); ++index) {
        const nlohmann::json& s = sprites[index];
        const std::string field = "sprites[" + std::to_string(index) + "]";
        // Checked before any member is read, so the error names the whole entry and what it is
        // instead of reporting a missing name.
        if (!s.is_object()) {
            refuse(path, field, "should be an object but is " + excerptOf(s));
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = text(s, "name", path, field + ".name");
        // Every sprite holds the same picture reference as the atlas; no pixels are cut out here.
        sprite->picture = atlas->sheet;
        sprite->x = pixels(s, "x", path, field + ".x");
        sprite->y = pixels(s, "y", path, field + ".y");
        sprite->width = pixels(s, "w", path, field + ".w");
        sprite->height = pixels(s, "h", path, field + ".h");
        // 64-bit sums: a rectangle near the int limit must not wrap round into the sheet.
        if (sprite->width == 0 || sprite->height == 0 ||
            std::int64_t(sprite->x) + sprite->width > atlas->sheet->width ||
            std::int64_t(sprite->y) + sprite->height > atlas->sheet->height) {
            // Touching the edge is allowed: on a sheet 100 wide, x 90 with width 10 ends at 100
            // and passes, while x 91 ends at 101 and is refused.
            refuse(path, field,
                   "the rectangle " + std::to_string(sprite->x) + "," + std::to_string(sprite->y) +
                       " " + std::to_string(sprite->width) + "x" + std::to_string(sprite->height) +
                       " is empty or outside the " + std::to_string(atlas->sheet->width) + "x" +
                       std::to_string(atlas->sheet->height) + " sheet");
        }
        atlas->sprites.push_back(sprite);
    }
    return atlas;
}

} // namespace engine
