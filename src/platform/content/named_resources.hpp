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

} // namespace engine
