#pragma once

#include "platform/scene/component.hpp"
#include "platform/sequence/scheduler.hpp"

#include <functional>
#include <string>

namespace engine {

// A component of the game's own code. Adds what game code needs beyond the lifecycle: its own
// sequences, repeating timed calls and the frame's time, all owned by (and ended with) it.
class Behaviour : public Component {
public:
    // Starts a sequence owned by this behaviour; its first step runs before this returns.
    SequenceId startSequence(std::string name, Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();
    bool isSequenceRunning(SequenceId id) const;

    // Calls `call` after `firstDelay` seconds of game time and then every `interval` seconds,
    // until cancelled or the behaviour is destroyed.
    void invokeRepeating(std::string operation, std::function<void()> call, double firstDelay,
                         double interval);
    // Cancels every repeating call of this behaviour.
    void cancelInvokes();

    // The length of this frame in seconds of game time. (Many game behaviours have a field of
    // their own named deltaTime, which hides deltaTime(); frameTime() is the same value.)
    float frameTime() const;
    float deltaTime() const { return frameTime(); }
    float fixedDeltaTime() const;
    double gameTime() const;
    double applicationTime() const;
    std::uint64_t frameCount() const;
};

} // namespace engine
