#include "platform/backends/desktop/app_services.hpp"

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine::desktop {

bool isWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // Control characters have no place in an address handed to the system.
    bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    return scheme && clean && url.size() > lower.find("//") + 2;
}

namespace {

// Whether the application named a data directory (a --data-dir): it then differs from the
// default that an empty override restores.
bool dataDirectoryChosen() {
    std::string current = persistentDataPathWithoutCreating();
    setPersistentDataPath("");
    bool chosen = persistentDataPathWithoutCreating() != current;
    setPersistentDataPath(chosen ? current : "");
    return chosen;
}

} // namespace

void attachAppServices(Runtime& runtime, bool platformDataDir) {
    runtime.app().platformName = SDL_GetPlatform();
    runtime.app().openUrlHandler = [](const std::string& url) {
        if (!isWebAddress(url)) {
            Log::warning("Not opened (not a web address): " + url);
            return false;
        }
        // A success only means the request went to the system; nothing tells whether a
        // browser came up.
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::warning("Could not open " + url + ": " + SDL_GetError());
            return false;
        }
        return true;
    };
    if (platformDataDir && !dataDirectoryChosen()) {
        if (char* path = SDL_GetPrefPath(nullptr, "afterhours")) {
            std::string dir = path;
            SDL_free(path);
            while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) {
                dir.pop_back();
            }
            setPersistentDataPath(dir);
        } else {
            Log::warning(std::string("No per-user folder from the platform (") + SDL_GetError() +
                         "): keeping " + persistentDataPathWithoutCreating());
        }
    }
}

} // namespace engine::desktop
