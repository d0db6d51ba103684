#pragma once

#include "platform/content/resources.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Builds an atlas from its description, {"picture": sheet name, "sprites": [{"name", "x", "y",
// "w", "h"}, ...]}, loading the sheet through `sheetNamed` (nullptr when there is none). Every
// rectangle must lie inside the sheet. Throws ContentError naming the file (`path`) and field.
std::shared_ptr<SpriteAtlas>
readAtlas(const nlohmann::json& data, const std::string& name, const std::string& path,
          const std::function<PictureRef(const std::string&)>& sheetNamed);

} // namespace engine
