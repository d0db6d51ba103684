#pragma once

#include "platform/content/content_error.hpp"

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

    // Runs a resource load for the current field: a ContentError from the store (a refused name,
    // a damaged file) comes out naming this file, object and field as well.
    template <class Load> auto load(Load&& run) const -> decltype(run()) {
        try {
            return run();
        } catch (const ContentError& error) {
            fail(error.what());
        }
    }
};

} // namespace engine
