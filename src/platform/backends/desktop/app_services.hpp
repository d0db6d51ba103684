#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace engine::desktop {

// Whether SDL may be asked to open this address: http and https only, so content can never
// make the system open a file or start a program through another scheme.
bool isWebAddress(const std::string& url);

// Connects the runtime's application services to the platform: its name (SDL's: "Linux",
// "Android", "Windows"), opening web pages in the system browser and, when asked and the
// application has not named a data directory itself, the platform's per-user data folder.
void attachAppServices(Runtime& runtime, bool platformDataDir);

} // namespace engine::desktop
