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
    for (const auto& [key, provider] : providers()) {
        nlohmann::json value;
        runGuarded("state dump key " + key, [&] { value = provider(runtime); });
        dump[key] = std::move(value);
    }
    return dump;
}

} // namespace engine
