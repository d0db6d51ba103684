// Questions a test may ask the running game from the page: its state dump, and where a named
// object or widget is drawn (so a finger can be put there through the browser's own input).
#include "platform/harness/scene_probe.hpp"
#include "platform/runtime.hpp"
#include "platform/state_dump.hpp"

#include <emscripten.h>

#include <string>

namespace {

std::string& answer() {
    static std::string text;
    return text;
}

const char* reply(const nlohmann::json& value) {
    answer() = value.dump();
    return answer().c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* afterhours_state() {
    if (!engine::Runtime::exists()) {
        return "null";
    }
    return reply(engine::StateDump::capture(engine::Runtime::current()));
}

// {"x", "y"} in game pixels from the bottom-left, or {"error"}; a widget of that name wins
// over a world object.
EMSCRIPTEN_KEEPALIVE const char* afterhours_locate(const char* name) {
    if (!engine::Runtime::exists()) {
        return reply({{"error", "the game is not running"}});
    }
    engine::Runtime& runtime = engine::Runtime::current();
    std::string wanted = name;
    std::string why;
    for (auto probe : {&engine::widgetCentre, &engine::objectScreenPoint}) {
        try {
            engine::Vec2 at = probe(runtime, wanted);
            return reply({{"x", at.x},
                          {"y", at.y},
                          {"screenWidth", runtime.input().screenWidth},
                          {"screenHeight", runtime.input().screenHeight}});
        } catch (const std::exception& error) {
            why += std::string(why.empty() ? "" : "; ") + error.what();
        }
    }
    return reply({{"error", why}});
}

// {"screenWidth", "screenHeight", "targets": [{"name", "x", "y", "width", "height",
// "takesCentre"}]}: every control a finger could meet now, in game pixels from the bottom-left.
EMSCRIPTEN_KEEPALIVE const char* afterhours_touch_targets() {
    if (!engine::Runtime::exists()) {
        return reply({{"error", "the game is not running"}});
    }
    engine::Runtime& runtime = engine::Runtime::current();
    nlohmann::json targets = nlohmann::json::array();
    for (const engine::TouchTarget& target : engine::touchTargets(runtime)) {
        targets.push_back({{"name", target.name},
                           {"x", target.rect.min.x},
                           {"y", target.rect.min.y},
                           {"width", target.rect.size.x},
                           {"height", target.rect.size.y},
                           {"takesCentre", target.takesCentre}});
    }
    return reply({{"screenWidth", runtime.input().screenWidth},
                  {"screenHeight", runtime.input().screenHeight},
                  {"targets", targets}});
}

} // extern "C"
