// The input-script parser: any text is a script or a ScriptError naming the line; every event of
// a script lies within the run's bounds.

#include "platform/harness/input_script.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::InputScript script = engine::InputScript::parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input");
        for (const engine::ScriptEvent& event : script.events) {
            if (!(event.time >= 0 && event.time <= 3600)) {
                std::abort();
            }
            if (const auto* drag = std::get_if<engine::DragEvent>(&event.action)) {
                if (!(drag->seconds >= 0 && drag->seconds <= 3600)) {
                    std::abort();
                }
            }
        }
    } catch (const engine::ScriptError&) {
    }
    return 0;
}
