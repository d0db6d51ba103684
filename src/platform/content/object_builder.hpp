#pragma once

#include "platform/content/resource_store.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

// Instantiates an object template by resource name: builds the whole tree, resolves its
// references, then runs every onCreate before returning. A missing or bad template raises
// ContentError (naming file, object and field) and leaves nothing behind.
SceneObject& instantiate(Runtime& runtime, std::string_view templateName,
                         SceneObject* parent = nullptr);
// The same, on the running engine.
SceneObject& instantiate(std::string_view templateName, SceneObject* parent = nullptr);

// Builds the root objects of a scene description ({"objects": [...]}); used by scene loading.
std::vector<SceneObject*> buildScene(Runtime& runtime, const nlohmann::json& scene,
                                     const std::string& file);

// Builds objects from a JSON object description under `parent` (tests and tools use it).
SceneObject& buildObject(Runtime& runtime, const nlohmann::json& description,
                         const std::string& file, SceneObject* parent = nullptr);

// Builds a template (or, with isScene, a scene) description with every field read and every
// reference and resource resolved, then frees it without running any lifecycle step: the content
// linter's check. Raises ContentError like a load would.
void checkContent(Runtime& runtime, const nlohmann::json& description, const std::string& file,
                  bool isScene);

} // namespace engine
