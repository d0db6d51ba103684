/*
 * Runs coroutine sequences for components. start() files a record and runs the first step at once
 * through resume(); the wait a step then awaits finds this scheduler through a thread-local
 * pointer and notes in the record where and when to go on. resumeFrameWaits() and
 * resumeEndOfFrame() later pass due records back to resume(). Ended records stay in the list,
 * without their coroutine frame, until collectFinished() drops them.
 */
#include "platform/sequence/scheduler.hpp"

#include "platform/failure.hpp"
#include "platform/scene/clock.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/scene_object.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The scheduler whose sequence is running on this thread; the waits register with it.
thread_local Scheduler* activeScheduler = nullptr;

// Game time is a sum of frame steps; a wait that should end exactly on a frame must not miss it
// by a rounding error.
constexpr double kTimeTolerance = 1e-9;
} // namespace

// Bookkeeping of one started sequence. root is the outermost coroutine, whose frame the record
// must destroy itself; resumePoint is the innermost one that is waiting, so the two differ while a
// nested Sequence runs as a step.
struct Scheduler::Record {
    SequenceId id;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    std::string name;
    std::string group;
    Sequence::Handle root;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t issuedFrame = 0;
    int stepsWithoutWait = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;

    // Clearing the handle makes a second call harmless. A nested step whose Sequence object lives
    // in the root's frame is destroyed with it.
    void destroyFrame() {
        if (root) {
            root.destroy();
            root = {};
        }
    }
};

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    // A Record has no destructor that frees its coroutine, so the frames must go before the
    // records do.
    for (auto& record : records_) {
        record->destroyFrame();
    }
    records_.clear();
    endOfFrameQueue_.clear();
}

SequenceId Scheduler::start(Component& owner, std::string name, Sequence sequence,
                            std::string group) {
    auto record = std::make_unique<Record>();
    record->id = SequenceId{nextId_++};
    record->owner = &owner;
    record->ownerLife = owner.lifeToken();
    record->name = std::move(name);
    record->group = std::move(group);
    record->root = sequence.release();
    // Checked before the record joins the list, so an empty sequence leaves nothing behind but a
    // used-up id.
    if (!record->root) {
        throw std::logic_error("startSequence needs a sequence; this one was already started");
    }
    record->resumePoint = record->root;
    // The record is on the heap, so this reference survives the list growing when the first step
    // starts further sequences.
    Record& started = *record;
    records_.push_back(std::move(record));
    resume(started);
    return started.id;
}

// Runs one record until its next wait or its end. A running sequence can start another, which
// nests this call, so the previous current record and active scheduler are put back afterwards.
void Scheduler::resume(Record& record) {
    Record* previous = current_;
    Scheduler* previousActive = activeScheduler;
    current_ = &record;
    activeScheduler = this;
    // Cleared before the step so that None afterwards means that no wait was registered during it.
    record.wait = WaitKind::None;
    record.stepsWithoutWait = 0;
    record.running = true;
    record.resumePoint.resume();
    record.running = false;
    current_ = previous;
    activeScheduler = previousActive;

    if (record.root.done()) {
        record.done = true;
        // An exception that left the root coroutine was stored in its promise; it is reported here
        // and does not reach the caller of start() or of the frame phase.
        if (record.root.promise().failure) {
            std::string where = record.owner->object().name() + "." + record.owner->typeName() +
                                " sequence " + record.name;
            reportFailure(where, record.root.promise().failure);
        }
    } else if (record.wait == WaitKind::None && !record.stopped) {
        // The coroutine stopped on something that is not one of our waits: it would never
        // resume, so end it loudly.
        record.stopped = true;
        reportFailure(record.owner->typeName() + " sequence " + record.name,
                      std::make_exception_ptr(std::logic_error(
                          "a sequence awaited something other than waitSeconds, nextFrame, "
                          "endOfFrame or another Sequence")));
    }
    // This also covers a sequence that was stopped during its own step: stop() only marked it,
    // because a coroutine must be suspended before its frame is destroyed.
    if (record.stopped || record.done) {
        record.destroyFrame();
    }
}

void Scheduler::suspendCurrent(std::coroutine_handle<> at, WaitKind kind, double seconds) {
    if (!current_) {
        throw std::logic_error("a sequence wait was awaited outside a running sequence; start "
                               "the coroutine with Behaviour::startSequence");
    }
    // The handle is that of the coroutine awaiting the wait, possibly a nested step, so resuming
    // goes straight back there and not to the root.
    current_->resumePoint = at;
    current_->wait = kind;
    current_->issuedFrame = clock_.frame;
    // Waiting 1.5 seconds at game time 2.0 gives 3.5. For the other kinds seconds is 0 and the
    // value is not read.
    current_->until = clock_.time + seconds;
    if (kind == WaitKind::EndOfFrame) {
        endOfFrameQueue_.push_back(current_);
    }
}

void Scheduler::countStep() {
    // The count restarts at each resume, so 4096 steps pass and the 4097th throws. The exception
    // surfaces at the co_await of that step, inside the sequence.
    if (!current_ || ++current_->stepsWithoutWait <= kMaxStepsWithoutWait) {
        return;
    }
    throw std::runtime_error(
        "the sequence '" + current_->name + "' of " + current_->owner->object().name() + "." +
        current_->owner->typeName() + " ran " + std::to_string(kMaxStepsWithoutWait) +
        " steps without waiting: a loop in it never reaches waitSeconds, nextFrame or endOfFrame, "
        "so it was ended instead of hanging the frame");
}

void Sequence::countStepWithoutWait() {
    if (activeScheduler) {
        activeScheduler->countStep();
    }
}

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    if (!activeScheduler) {
        throw std::logic_error("waitSeconds awaited outside a running sequence");
    }
    activeScheduler->suspendCurrent(h, Scheduler::WaitKind::Seconds, seconds);
}

void WaitNextFrame::await_suspend(std::coroutine_handle<> h) const {
    if (!activeScheduler) {
        throw std::logic_error("nextFrame awaited outside a running sequence");
    }
    activeScheduler->suspendCurrent(h, Scheduler::WaitKind::NextFrame);
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    if (!activeScheduler) {
        throw std::logic_error("endOfFrame awaited outside a running sequence");
    }
    activeScheduler->suspendCurrent(h, Scheduler::WaitKind::EndOfFrame);
}

void Scheduler::resumeFrameWaits() {
    // Sequences started during this phase wait for a later frame, so the count is fixed here.
    const std::size_t count = records_.size();
    // Indexing, unlike iterators, stays valid when a resumed sequence starts another and the list
    // reallocates.
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = *records_[i];
        // A wait issued in frame 10 is passed over while the clock still shows 10, so even
        // waitSeconds(0) lasts until a later frame.
        if (record.done || record.stopped || record.issuedFrame >= clock_.frame) {
            continue;
        }
        // Ten steps of 0.1 add up to slightly less than 1.0 in doubles; the tolerance still lets a
        // wait until 1.0 end on that frame.
        bool due =
            record.wait == WaitKind::NextFrame ||
            (record.wait == WaitKind::Seconds && clock_.time + kTimeTolerance >= record.until);
        if (due) {
            resume(record);
        }
    }
}

void Scheduler::resumeEndOfFrame() {
    std::vector<Record*> due;
    // Taking the queue first means that a sequence awaiting endOfFrame again lands in the new
    // queue and runs at the next call, not in this loop.
    due.swap(endOfFrameQueue_);
    for (Record* record : due) {
        if (!record->done && !record->stopped && record->wait == WaitKind::EndOfFrame) {
            resume(*record);
        }
    }
}

void Scheduler::collectFinished() {
    auto finished = [](const std::unique_ptr<Record>& r) { return r->done || r->stopped; };
    // The queue holds plain pointers into the records, so it is purged before the records are
    // freed.
    std::erase_if(endOfFrameQueue_, [](Record* r) { return r->done || r->stopped; });
    std::erase_if(records_, finished);
}

Scheduler::Record* Scheduler::find(SequenceId id) const {
    for (const auto& record : records_) {
        if (record->id == id) {
            return record.get();
        }
    }
    return nullptr;
}

// An unknown or already ended id does nothing. The record itself stays in the list, which lets
// stopAllOf() and stopGroup() call this while they walk it.
void Scheduler::stop(SequenceId id) {
    Record* record = find(id);
    if (!record || record->done || record->stopped) {
        return;
    }
    record->stopped = true;
    // A sequence that stops itself is ended when its current step returns.
    if (!record->running) {
        record->destroyFrame();
    }
}

void Scheduler::stopAllOf(const Component& owner) {
    for (const auto& record : records_) {
        if (record->owner == &owner) {
            stop(record->id);
        }
    }
}

void Scheduler::stopGroup(const Component& owner, const std::string& group) {
    for (const auto& record : records_) {
        if (record->owner == &owner && record->group == group) {
            stop(record->id);
        }
    }
}

bool Scheduler::isRunning(SequenceId id) const {
    Record* record = find(id);
    return record && !record->done && !record->stopped;
}

int Scheduler::runningCount() const {
    // Sequences suspended in a wait count as running; only finished or stopped ones are left out.
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const auto& r) { return !r->done && !r->stopped; }));
}

int Scheduler::runningCountOf(const Component& owner) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const auto& r) {
        return r->owner == &owner && !r->done && !r->stopped;
    }));
}

} // namespace engine
