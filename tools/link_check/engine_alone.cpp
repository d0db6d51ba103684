// The engine with its headless backend and scripted-input harness, linked without the game: it
// builds only while nothing below the game calls up into it, and runs a few headless frames of
// an empty world to show it works on its own.

#include "platform/backends/headless/headless_backend.hpp"
#include "platform/harness/script_player.hpp"
#include "platform/runtime.hpp"

#include <cstdio>

int main() {
    engine::Runtime runtime;
    engine::HeadlessBackend backend;
    backend.attach(runtime);
    engine::ScriptPlayer player(engine::InputScript::parse("at 0 tap 10 10\n", "engine_alone"));
    for (int frame = 0; frame < 3; ++frame) {
        if (!backend.beginFrame(runtime)) {
            return 1;
        }
        player.beforeFrame(runtime, runtime.clock().time + backend.frameStep());
        runtime.runFrame(backend.frameStep());
        backend.endFrame(runtime);
    }
    if (!player.done() || !player.failures().empty()) {
        std::fprintf(stderr, "engine alone: the script did not play through\n");
        return 1;
    }
    std::puts("engine alone: 3 frames");
    return 0;
}
