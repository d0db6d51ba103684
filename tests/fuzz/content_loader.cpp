// The content loader: any JSON built as a template of the game's content (every field read,
// every reference and resource resolved, the linter's check), then built for real and wired (its
// behaviours created) and taken down again. Bad content is a ContentError naming the file; a
// failure inside a behaviour's start is the engine's logged failure; nothing else may escape.

#include "fuzzed_json.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/object_builder.hpp"
#include "platform/files.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/world.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

engine::Runtime* runtime = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* content = std::getenv("AFTERHOURS_CONTENT");
    runtime = new engine::Runtime({content ? content : AFTERHOURS_GAME_CONTENT, 0});
    // Behaviours that save write into a scratch folder, never the player's.
    const std::string scratch = std::filesystem::temp_directory_path() / "afterhours-fuzz-data";
    std::filesystem::create_directories(scratch);
    engine::setPersistentDataPath(scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<nlohmann::json> read = fuzzedJson(data, size);
    if (!read) {
        return 0;
    }
    const nlohmann::json& description = *read;
    // A scene is {"objects": [...]}; anything else is built as a template.
    const bool isScene = description.is_object() && description.contains("objects");
    try {
        engine::checkContent(*runtime, description, "fuzz.json", isScene);
        if (isScene) {
            engine::buildScene(*runtime, description, "fuzz.json");
        } else {
            engine::buildObject(*runtime, description, "fuzz.json");
        }
    } catch (const engine::ContentError&) {
    }
    runtime->world().destroyAll();
    return 0;
}
