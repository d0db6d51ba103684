#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceStore;
class SceneObject;

// What a field reader needs while content is built: the resource store, where it is (file,
// object path, field) for error messages, how to find objects of the same template or scene by
// path, and a list of steps that wait until the whole tree exists (references).
class LoadContext {
public:
    LoadContext(ResourceStore& resources, std::string file)
        : resources(resources), file(std::move(file)) {}

    ResourceStore& resources;
    std::string file;
    std::string objectPath;
    std::string field;
    std::function<SceneObject*(std::string_view path)> resolveObject;
    std::vector<std::function<void()>> deferred;

    // Raises a ContentError that names the file, the object and the field.
    [[noreturn]] void fail(const std::string& message) const;
    std::string where() const;
};

} // namespace engine
