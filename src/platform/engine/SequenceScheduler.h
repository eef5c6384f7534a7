#pragma once

#include "platform/engine/FrameClock.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TweenHandle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ringside {

class Component;
class TweenSystem;

// Runs the timed sequences of a world. The world calls Step once per frame (frame step 6, after the
// tweens), which resumes every sequence whose wait is over, in start order. Destroy it before the
// tween system. Once warm, Start and Step allocate nothing.
class SequenceScheduler {
public:
    SequenceScheduler(const FrameClock& clock, TweenSystem& tweens);
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    // Destroys every frame without resuming it and without killing tweens.
    ~SequenceScheduler();

    // Runs the body now up to its first wait (a body that never waits ends inside this call).
    // `owner` only identifies the sequence for StopOwnedBy; it is never dereferenced.
    SequenceHandle Start(const Component* owner, Sequence sequence);
    // Ends it without resuming: its frame is destroyed (locals' destructors run) and the tween it
    // awaits is killed. A sequence stopped while it runs (from its own body or anything it calls)
    // finishes the current call chain and ends at its next suspension. Ended or empty: no-op.
    void Stop(SequenceHandle handle);
    void Step();
    // The world calls it when a component is destroyed.
    void StopOwnedBy(const Component* owner);
    void StopAll();

    // Sequences suspended at a wait.
    std::size_t WaitingCount() const { return waitingCount_; }
    // Sequences started so far.
    std::uint64_t StartedCount() const { return startedCount_; }

private:
    friend class SequenceHandle;
    friend class SequenceAwaiter;

    enum class State : std::uint8_t { Free, Running, Waiting, Ended };

    struct Slot {
        // Hot fields first: Step reads these for every waiting sequence.
        State state = State::Free;
        SequenceWait::Kind waitKind = SequenceWait::Kind::NextFrame;
        bool stopRequested = false;
        std::uint32_t generation = 0;
        std::uint64_t waitFrame = 0; // frame in which the wait began
        double waitStart = 0.0;      // clock time at which the wait began, scaled seconds
        double waitDuration = 0.0;   // scaled seconds
        TweenHandle tween;
        coro::coroutine_handle<Sequence::promise_type> coroutine;
        const Component* owner = nullptr;
        std::uint32_t nextFree = 0;
    };

    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    bool IsRunning(const SequenceHandle& handle) const;
    void BeginWait(std::uint32_t index, const SequenceWait& wait);
    bool IsOver(const Slot& slot) const;
    void Resume(std::uint32_t index);
    void StopSlot(std::uint32_t index);
    // Destroys the frame of a sequence that is not running; the slot is freed when Step drops it.
    void End(std::uint32_t index, bool killTween);
    std::uint32_t AcquireSlot();
    void FreeSlot(std::uint32_t index);

    const FrameClock& clock_;
    TweenSystem& tweens_;
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = kNoSlot;
    // Slot indices in start order: live sequences, plus ended ones not yet freed.
    std::vector<std::uint32_t> order_;
    std::size_t waitingCount_ = 0;
    std::uint64_t startedCount_ = 0;
    bool stepping_ = false;
    bool closing_ = false;
};

} // namespace ringside
