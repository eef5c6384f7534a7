#pragma once

#include "platform/engine/Portability.h"
#include "platform/engine/TweenHandle.h"

#include <cstddef>
#include <cstdint>

namespace ringside {

class SequenceScheduler;

// Awaitables of a sequence body. Waits are measured on the world clock in scaled seconds and never
// end in the frame they began, so `co_await Seconds(0)` and `co_await NextFrame()` resume next frame.
struct Seconds {
    explicit Seconds(double seconds) : Duration(seconds) {}
    double Duration; // scaled seconds
};

struct NextFrame {};

// The return type of a timed sequence body:
//   Sequence Fade() { co_await Seconds(0.5); co_await someTween; }
// Calling the body only creates it; a SequenceScheduler runs it. A body can await only Seconds,
// NextFrame and TweenHandle (a tween resumes the body in the frame it completes; a killed one never).
class Sequence {
public:
    class promise_type;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    // Destroys a body that was never started.
    ~Sequence();

    bool IsEmpty() const { return !coroutine_; }

private:
    friend class SequenceScheduler;
    explicit Sequence(coro::coroutine_handle<promise_type> coroutine) : coroutine_(coroutine) {}

    coro::coroutine_handle<promise_type> coroutine_;
};

// What a suspended body waits for; recorded by the scheduler when the body suspends.
struct SequenceWait {
    enum class Kind : std::uint8_t { NextFrame, Seconds, Tween };
    Kind WaitKind = Kind::NextFrame;
    double Duration = 0.0; // scaled seconds, for Kind::Seconds
    TweenHandle Tween;     // for Kind::Tween
};

class SequenceAwaiter {
public:
    SequenceAwaiter(Sequence::promise_type& promise, const SequenceWait& wait)
        : promise_(promise), wait_(wait) {}
    // An already-completed tween lets the body go on at once; everything else suspends.
    bool await_ready() const noexcept;
    void await_suspend(coro::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}

private:
    Sequence::promise_type& promise_;
    SequenceWait wait_;
};

class Sequence::promise_type {
public:
    Sequence get_return_object() noexcept {
        return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The scheduler runs the body; Start resumes it for the first time.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // The scheduler destroys the frame after the body returns, outside the body.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // The game uses no exceptions; one escaping a body is a bug.
    [[noreturn]] void unhandled_exception() noexcept;

    SequenceAwaiter await_transform(Seconds wait) noexcept {
        return SequenceAwaiter(*this, {SequenceWait::Kind::Seconds, wait.Duration, {}});
    }
    SequenceAwaiter await_transform(NextFrame) noexcept {
        return SequenceAwaiter(*this, {SequenceWait::Kind::NextFrame, 0.0, {}});
    }
    SequenceAwaiter await_transform(TweenHandle tween) noexcept {
        return SequenceAwaiter(*this, {SequenceWait::Kind::Tween, 0.0, tween});
    }

    // Frames come from size-bucketed free lists, so starting a sequence in the frame loop does not
    // allocate once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

private:
    friend class SequenceScheduler;
    friend class SequenceAwaiter;
    SequenceScheduler* scheduler_ = nullptr;
    std::uint32_t slot_ = 0;
};

// A small value naming one started sequence. Empty by default; stale handles answer false.
// A handle must not outlive its scheduler.
class SequenceHandle {
public:
    SequenceHandle() = default;

    bool IsEmpty() const { return scheduler_ == nullptr; }
    // Started, not ended and not stopped.
    bool IsRunning() const;

    friend bool operator==(const SequenceHandle&, const SequenceHandle&) = default;

private:
    friend class SequenceScheduler;
    SequenceHandle(SequenceScheduler* scheduler, std::uint32_t index, std::uint32_t generation)
        : scheduler_(scheduler), index_(index), generation_(generation) {}

    SequenceScheduler* scheduler_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace ringside
