#pragma once

#include "platform/content/type_registry.hpp"

#include <string>

namespace engine {

class ResourceStore;

// The resources a template or a scene names, read from its objects' fields through the field
// tables (which fields hold pictures, sprites and templates' names) and from the templates its
// objects are built from, without building anything. Broken or missing content lists what it
// can: building it is where it is reported.
NamedResources resourcesOfTemplate(ResourceStore& store, const std::string& name);
NamedResources resourcesOfScene(ResourceStore& store, const std::string& name);
NamedResources resourcesOfScene(ResourceStore& store, const nlohmann::json& scene);

// Reads what a scene names into the store's caches (its templates, the sizes of its pictures
// and atlases, its sounds' lengths), so that building it afterwards opens no file: a loading
// thread does this before the switch. A resource that fails to load is left for the build to
// report with the field at fault.
void preloadScene(ResourceStore& store, const nlohmann::json& scene);

} // namespace engine
