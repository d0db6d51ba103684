#include "platform/state_dump.hpp"

#include "platform/failure.hpp"

#include <utility>
#include <vector>

namespace engine {

namespace {
std::vector<std::pair<std::string, StateDump::Provider>>& providers() {
    static std::vector<std::pair<std::string, StateDump::Provider>> list;
    return list;
}
} // namespace

void StateDump::addProvider(std::string key, Provider provider) {
    providers().emplace_back(std::move(key), std::move(provider));
}

nlohmann::json StateDump::capture(Runtime& runtime) {
    nlohmann::json dump = nlohmann::json::object();
    for (const auto& entry : providers()) {
        // A plain reference, not a structured binding: clang does not let a lambda capture those.
        const StateDump::Provider& provider = entry.second;
        nlohmann::json value;
        runGuarded("state dump key " + entry.first, [&] { value = provider(runtime); });
        dump[entry.first] = std::move(value);
    }
    return dump;
}

} // namespace engine
