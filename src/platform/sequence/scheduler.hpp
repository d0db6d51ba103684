#pragma once

#include "platform/sequence/sequence.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct Clock;

// Identifies one started sequence, so that its owner can stop it later. It stays valid (and
// inert) after the sequence has ended.
struct SequenceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SequenceId, SequenceId) = default;
};

// Runs the sequences of all behaviours. Each sequence belongs to a component, which ends it when
// destroyed. Waits are resumed by the frame loop in its two sequence phases.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the sequence's first step now, inside this call.
    SequenceId start(Component& owner, std::string name, Sequence sequence, std::string group = {});

    void stop(SequenceId id);
    void stopAllOf(const Component& owner);
    // Stops the owner's sequences that were started under this group name (timed calls use it).
    void stopGroup(const Component& owner, const std::string& group);
    bool isRunning(SequenceId id) const;
    int runningCount() const;
    int runningCountOf(const Component& owner) const;

    // Frame phases.
    void resumeFrameWaits(); // next-frame waits and waits of seconds that ran out
    void resumeEndOfFrame(); // end-of-frame waits
    void collectFinished();

    // How many sequences one sequence may run as steps between two waits. Far more than any
    // story script takes; a loop whose steps never wait reaches it in a millisecond. Each step
    // that does not wait runs on the stack of the one before it until the next wait, so the
    // limit also keeps a runaway loop from overflowing the stack in an unoptimised build.
    static constexpr int kMaxStepsWithoutWait = 4096;
    // Called for each step a running sequence awaits; throws once it passes the limit.
    void countStep();

    // Called by the awaitables; a wait outside a running sequence is a misuse.
    enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };
    void suspendCurrent(std::coroutine_handle<> at, WaitKind kind, double seconds = 0);

    void clear();

private:
    struct Record;
    void resume(Record& record);
    Record* find(SequenceId id) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Record*> endOfFrameQueue_;
    Record* current_ = nullptr;
    std::uint64_t nextId_ = 1;
    bool inPhase_ = false;
};

} // namespace engine
