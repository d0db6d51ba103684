#include "app/game_app.hpp"

#include "platform/content/scene_loader.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <cstdlib>
#include <iostream>
#include <string>

namespace app {

int runGame(int argc, char** argv) {
    std::string content = "content";
    std::string scene = "Menu";
    long frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--content") {
            content = next();
        } else if (arg == "--scene") {
            scene = next();
        } else if (arg == "--frames") {
            frames = std::stol(next());
        }
    }
    engine::Log::setSink([](engine::LogLevel, std::string_view line) { std::cout << line << '\n'; });
    engine::Runtime runtime({content, 0});
    runtime.scenes().loadNow(scene);
    for (long f = 0; f < frames; ++f) {
        runtime.runFrame(1.0f / 60.0f);
    }
    return 0;
}

} // namespace app
