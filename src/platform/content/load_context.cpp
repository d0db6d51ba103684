/*
 * Builds error positions and throws them as ContentError.
 */
#include "platform/content/load_context.hpp"

#include "platform/content/content_error.hpp"

namespace engine {

// Empty parts are left out, giving for example a.json: object 'Hud': field 'x', or just a.json.
std::string LoadContext::where() const {
    std::string at = file;
    if (!objectPath.empty()) {
        at += ": object '" + objectPath + "'";
    }
    if (!field.empty()) {
        at += ": field '" + field + "'";
    }
    return at;
}

void LoadContext::fail(const std::string& message) const {
    throw ContentError(where() + ": " + message);
}

} // namespace engine
