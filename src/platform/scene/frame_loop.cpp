#include "platform/scene/frame_loop.hpp"

#include "platform/content/scene_loader.hpp"
#include "platform/runtime.hpp"

namespace engine {

void runFrame(Runtime& runtime, float deltaTime) {
    Clock& clock = runtime.clock();
    World& world = runtime.world();
    Scheduler& sequences = runtime.scheduler();

    clock.frame += 1;
    clock.deltaTime = deltaTime;
    clock.time += deltaTime;
    if (!clock.applicationTimeFromHost) {
        clock.applicationTime += deltaTime;
    }

    // First frames of what was created before this frame began.
    world.runFirstFrames();

    // Fixed ticks catch up with game time in steps of their own.
    clock.fixedAccumulator += deltaTime;
    while (clock.fixedAccumulator + 1e-9 >= clock.fixedDeltaTime) {
        clock.fixedAccumulator -= clock.fixedDeltaTime;
        world.runFixedTicks();
    }

    world.runTicks();
    sequences.resumeFrameWaits();
    world.runLateTicks();
    sequences.resumeEndOfFrame();
    sequences.collectFinished();

    // Tree changes: destruction, then a pending scene switch. Drawing comes after this.
    world.applyDestruction();
    runtime.scenes().applyPending();
    sequences.collectFinished();

    runtime.input().endFrame();
}

} // namespace engine
