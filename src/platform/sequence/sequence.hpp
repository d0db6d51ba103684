#pragma once

#include "platform/sequence/coroutine_compat.hpp"

#include <exception>
#include <utility>

namespace engine {

// The return type of a sequence: a resumable routine of a behaviour, written as a C++20
// coroutine. It does nothing until a behaviour starts it (Behaviour::startSequence), which runs
// its first step at once. Inside, co_await one of the waits below, or another Sequence to run
// it as a step and go on when it ends.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr failure;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct ToContinuation {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<>
                await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToContinuation{};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a step of the awaiting one. A sequence that takes a great
    // many such steps without ever waiting is a loop that would hang the frame: the step that
    // passes the limit fails it instead (see Scheduler::kMaxStepsWithoutWait).
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) {
        countStepWithoutWait();
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().failure) {
            std::rethrow_exception(handle_.promise().failure);
        }
    }

private:
    // Throws, naming the running sequence, once it passes the limit.
    static void countStepWithoutWait();

    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

// co_await waitSeconds(s): ends in the first frame whose game time is at or after now + s.
// co_await nextFrame(): ends in the next frame, after the per-frame ticks.
// co_await endOfFrame(): ends after this frame's late ticks.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) {
    return {seconds};
}
inline WaitNextFrame nextFrame() {
    return {};
}
inline WaitEndOfFrame endOfFrame() {
    return {};
}

} // namespace engine
