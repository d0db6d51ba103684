#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad content: malformed JSON, an unknown type or field, a value of the wrong kind, a missing
// resource. The message names the file, the object path and the field at fault.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
