#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// JSON text that cannot be taken in: not JSON, a number beyond a double, or nested deeper than
// the reader allows. The message says what and where, without the library's tags.
class JsonTextError : public std::runtime_error {
public:
    explicit JsonTextError(const std::string& message) : std::runtime_error(message) {}
};

// How deep the game's own files ever nest (a scene's objects, their components, a value), with
// room to spare. Deeper text is refused before anything walks it recursively.
constexpr int kMaxJsonDepth = 64;

// Parses the text, refusing nesting beyond `maxDepth` arrays and objects.
nlohmann::json parseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// The text for a message: at most `limit` bytes (cut at a character boundary) and, when cut,
// followed by "... (N bytes)", so that one bad value cannot flood the log.
std::string excerpt(std::string_view text, std::size_t limit = 60);

// A JSON value as it would appear in the file, cut as above.
std::string excerptOf(const nlohmann::json& value, std::size_t limit = 60);

} // namespace engine
