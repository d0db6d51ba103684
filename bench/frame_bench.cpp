// The cost of one frame of the engine's loop with a busy scene: 1000 behaviours that tick every
// frame and 100 sequences that keep waiting, half of them a frame at a time and half a short
// stretch of game time. Goal: at most 50 microseconds per frame.

#include "platform/runtime.hpp"
#include "platform/scene/behaviour.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kTickingBehaviours = 1000;
constexpr int kRunningSequences = 100;
constexpr float kFrameStep = 1.0f / 60.0f;

// A behaviour with a little work in each tick, as a fade or a camera sway has.
class Swaying : public engine::Behaviour {
public:
    float phase = 0;
    void tick() override {
        phase += deltaTime();
        if (phase > 1.0f) {
            phase -= 1.0f;
        }
    }
};

// A behaviour whose sequence never ends: it waits and counts, as a flicker or a voice queue does.
class Waiting : public engine::Behaviour {
public:
    int steps = 0;

    engine::Sequence everyFrame() {
        for (;;) {
            co_await engine::nextFrame();
            ++steps;
        }
    }
    engine::Sequence everyFewFrames() {
        for (;;) {
            co_await engine::waitSeconds(0.05);
            ++steps;
        }
    }
};

// One engine with the busy scene, built once per benchmark run.
struct BusyScene {
    BusyScene() : runtime(std::make_unique<engine::Runtime>()) {
        engine::World& world = runtime->world();
        for (int i = 0; i < kTickingBehaviours; ++i) {
            world.createObject("Ticker" + std::to_string(i)).addComponent<Swaying>();
        }
        for (int i = 0; i < kRunningSequences; ++i) {
            auto& waiting =
                world.createObject("Waiter" + std::to_string(i)).addComponent<Waiting>();
            if (i % 2 == 0) {
                waiting.startSequence("everyFrame", waiting.everyFrame());
            } else {
                waiting.startSequence("everyFewFrames", waiting.everyFewFrames());
            }
        }
        // Past the first frames, so that what is measured is the steady state.
        runtime->runFrame(kFrameStep);
        runtime->runFrame(kFrameStep);
    }

    std::unique_ptr<engine::Runtime> runtime;
};

void BM_FrameWithBusyScene(benchmark::State& state) {
    BusyScene scene;
    for (auto _ : state) {
        scene.runtime->runFrame(kFrameStep);
    }
    state.counters["sequences"] = scene.runtime->scheduler().runningCount();
    state.counters["objects"] = static_cast<double>(scene.runtime->world().objectCount());
}
BENCHMARK(BM_FrameWithBusyScene)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
