/*
 * Looks for the content folder by walking up from the running executable, so the nearest one wins.
 */
#include "app/content_root.hpp"

#include "platform/files.hpp"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

std::filesystem::path executableDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path makes the caller skip its walk and go on to the fallbacks.
    return error ? std::filesystem::path() : exe.parent_path();
}

} // namespace

std::string defaultContentRoot() {
    for (std::filesystem::path dir = executableDirectory(); !dir.empty(); dir = dir.parent_path()) {
        std::filesystem::path candidate = dir / "content";
        if (engine::isDirectory(candidate.string())) {
            return candidate.string();
        }
        // The root is its own parent, so without this stop the loop would never end.
        if (dir == dir.root_path()) {
            break;
        }
    }
#ifdef AFTERHOURS_SOURCE_DIR
    std::string built = std::string(AFTERHOURS_SOURCE_DIR) + "/content";
    if (engine::isDirectory(built)) {
        return built;
    }
#endif
    return "content";
}

} // namespace app
