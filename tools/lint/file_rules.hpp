#pragma once

#include "content_rules.hpp"

#include <string>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace lint {

// The shape the other rules rely on: every object an object, its "name", "tag" and "template"
// texts, its "components" and "children" lists, each component with a "type" text. Returns the
// first fault of the file, naming the object path and field, or nothing.
std::vector<Finding> checkShape(const ContentFile& file);

// Every picture, clip and atlas under the content root read whole: a JPEG's markers to its end,
// a PNG's chunks and checksums, an Ogg's pages to its last, a WAV's chunks, the picture size
// limit, atlas rectangles inside their sheets; and no symbolic link that leads out of the root.
std::vector<Finding> checkMediaFiles(const std::string& contentRoot,
                                     engine::ResourceStore& resources);

} // namespace lint
