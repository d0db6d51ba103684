#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class Runtime;

// The JSON dump of the game state that scripts, tests and outside checks read. Each subsystem
// adds its own keys through a provider, registered once by a static object in its .cpp:
//   const engine::StateKeys roomKey("room", [](engine::Runtime&) -> nlohmann::json { ... });
// A provider returns the value of its key (null when it has nothing to say).
class StateDump {
public:
    using Provider = std::function<nlohmann::json(Runtime&)>;

    static void addProvider(std::string key, Provider provider);
    // Every key in registration order; a provider that fails gives null for its key and one
    // error line, so a dump is always written.
    static nlohmann::json capture(Runtime& runtime);
};

struct StateKeys {
    StateKeys(std::string key, StateDump::Provider provider) {
        StateDump::addProvider(std::move(key), std::move(provider));
    }
};

} // namespace engine
