/*
 * Gives behaviours access to the runtime's scheduler and clock. Sequences are started with this
 * behaviour as their owner, and repeating calls are sequences too, started under a shared group
 * name so that they can be cancelled together.
 */
#include "platform/scene/behaviour.hpp"

#include "platform/failure.hpp"
#include "platform/runtime.hpp"
#include "platform/scene/scene_object.hpp"

namespace engine {

namespace {
const std::string kTimedCallGroup = "timed call";

// The parameters are taken by value so that the coroutine keeps its own copies; it goes on running
// long after invokeRepeating has returned. With a first delay of 2 and an interval of 0.5, calls
// fall due at about 2, 2.5 and 3 seconds. The loop has no end of its own, so it runs until the
// scheduler stops it.
Sequence repeatingCall(std::function<void()> call, double firstDelay, double interval,
                       std::string where) {
    co_await waitSeconds(firstDelay);
    for (;;) {
        // A failing call is reported and the timer goes on, as a timer of the engine would.
        runGuarded(where, call);
        co_await waitSeconds(interval);
    }
}
} // namespace

SequenceId Behaviour::startSequence(std::string name, Sequence sequence) {
    return runtime().scheduler().start(*this, std::move(name), std::move(sequence));
}

void Behaviour::stopSequence(SequenceId id) {
    runtime().scheduler().stop(id);
}

void Behaviour::stopAllSequences() {
    runtime().scheduler().stopAllOf(*this);
}

bool Behaviour::isSequenceRunning(SequenceId id) const {
    return runtime().scheduler().isRunning(id);
}

void Behaviour::invokeRepeating(std::string operation, std::function<void()> call,
                                double firstDelay, double interval) {
    // This label names the object, type and operation when a call fails.
    std::string where = object().name() + "." + typeName() + "." + operation;
    runtime().scheduler().start(*this, operation,
                                repeatingCall(std::move(call), firstDelay, interval, where),
                                kTimedCallGroup);
}

void Behaviour::cancelInvokes() {
    // The group must be the one invokeRepeating passes, or the timers would not be found.
    runtime().scheduler().stopGroup(*this, kTimedCallGroup);
}

float Behaviour::frameTime() const {
    return runtime().clock().deltaTime;
}
float Behaviour::fixedDeltaTime() const {
    return runtime().clock().fixedDeltaTime;
}
double Behaviour::gameTime() const {
    return runtime().clock().time;
}
double Behaviour::applicationTime() const {
    return runtime().clock().applicationTime;
}
std::uint64_t Behaviour::frameCount() const {
    return runtime().clock().frame;
}

} // namespace engine
