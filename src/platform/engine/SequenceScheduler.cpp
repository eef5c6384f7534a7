#include "platform/engine/SequenceScheduler.h"

#include "platform/engine/TweenSystem.h"

#include <utility>

namespace ringside {

SequenceScheduler::SequenceScheduler(const FrameClock& clock, TweenSystem& tweens)
    : clock_(clock), tweens_(tweens) {}

SequenceScheduler::~SequenceScheduler() {
    closing_ = true;
    stepping_ = true;
    // By index: a local's destructor may still start or stop sequences while frames go.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (slots_[index].state == State::Waiting) {
            End(index, false);
        }
    }
}

SequenceHandle SequenceScheduler::Start(const Component* owner, Sequence sequence) {
    if (sequence.IsEmpty() || closing_) {
        return {}; // the Sequence destructor drops a body that never ran
    }
    ++startedCount_;
    const std::uint32_t index = AcquireSlot();
    Slot& slot = slots_[index];
    ++slot.generation;
    slot.state = State::Running;
    slot.stopRequested = false;
    slot.tween = {};
    slot.owner = owner;
    slot.coroutine = std::exchange(sequence.coroutine_, {});
    slot.coroutine.promise().scheduler_ = this;
    slot.coroutine.promise().slot_ = index;
    // Listed before the body runs, so sequences it starts come after it in start order.
    order_.push_back(index);
    const SequenceHandle handle(this, index, slot.generation);
    Resume(index);
    return handle;
}

void SequenceScheduler::Resume(std::uint32_t index) {
    slots_[index].state = State::Running;
    auto coroutine = slots_[index].coroutine; // not const: the TS handle's resume is non-const
    coroutine.resume();
    // The body may have started sequences, so slots_ may have moved: index again.
    Slot& slot = slots_[index];
    if (coroutine.done()) {
        End(index, false);
    } else if (slot.stopRequested) {
        End(index, true);
    }
}

void SequenceScheduler::BeginWait(std::uint32_t index, const SequenceWait& wait) {
    Slot& slot = slots_[index];
    slot.state = State::Waiting;
    slot.waitKind = wait.WaitKind;
    slot.waitFrame = clock_.Frame;
    slot.waitStart = clock_.Time;
    slot.waitDuration = wait.Duration;
    slot.tween = wait.Tween;
    ++waitingCount_;
}

bool SequenceScheduler::IsOver(const Slot& slot) const {
    switch (slot.waitKind) {
    case SequenceWait::Kind::NextFrame:
        return clock_.Frame > slot.waitFrame;
    case SequenceWait::Kind::Seconds:
        return clock_.Frame > slot.waitFrame &&
               clock_.Time - slot.waitStart >= slot.waitDuration - kTimeEpsilon;
    case SequenceWait::Kind::Tween:
        // A killed tween never completes, so its waiter stays until it is stopped.
        return tweens_.IsCompleted(slot.tween);
    }
    return false;
}

void SequenceScheduler::Step() {
    if (stepping_) {
        return;
    }
    stepping_ = true;
    // Sequences started during this step are appended past `count`; they already ran to their
    // first wait and resume in a later frame.
    const std::size_t count = order_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        if (slots_[index].state == State::Waiting && IsOver(slots_[index])) {
            --waitingCount_;
            slots_[index].tween = {};
            Resume(index);
        }
        if (slots_[index].state == State::Ended) {
            FreeSlot(index);
        } else {
            order_[kept++] = index;
        }
    }
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept),
                 order_.begin() + static_cast<std::ptrdiff_t>(count));
    stepping_ = false;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (handle.scheduler_ != this || handle.index_ >= slots_.size() ||
        slots_[handle.index_].generation != handle.generation_) {
        return;
    }
    StopSlot(handle.index_);
}

void SequenceScheduler::StopSlot(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.state == State::Running) {
        // Never destroy a running frame: Resume ends it when the body next suspends.
        slot.stopRequested = true;
    } else if (slot.state == State::Waiting) {
        End(index, true);
    }
}

void SequenceScheduler::StopOwnedBy(const Component* owner) {
    // By index and to the current end: destructors of stopped frames may start or stop sequences.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        if (slots_[index].owner == owner) {
            StopSlot(index);
        }
    }
}

void SequenceScheduler::StopAll() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        StopSlot(order_[i]);
    }
}

void SequenceScheduler::End(std::uint32_t index, bool killTween) {
    Slot& slot = slots_[index];
    if (slot.state == State::Waiting) {
        --waitingCount_;
    }
    const TweenHandle tween = std::exchange(slot.tween, {});
    auto coroutine = std::exchange(slot.coroutine, {});
    const bool awaitedTween = slot.waitKind == SequenceWait::Kind::Tween;
    // Ended before the frame goes, so a destructor that stops this sequence finds nothing to do.
    slot.state = State::Ended;
    slot.owner = nullptr;
    if (killTween && awaitedTween) {
        tweens_.Kill(tween);
    }
    coroutine.destroy();
}

bool SequenceScheduler::IsRunning(const SequenceHandle& handle) const {
    if (handle.scheduler_ != this || handle.index_ >= slots_.size()) {
        return false;
    }
    const Slot& slot = slots_[handle.index_];
    return slot.generation == handle.generation_ && !slot.stopRequested &&
           (slot.state == State::Running || slot.state == State::Waiting);
}

std::uint32_t SequenceScheduler::AcquireSlot() {
    if (freeHead_ != kNoSlot) {
        const std::uint32_t index = freeHead_;
        freeHead_ = slots_[index].nextFree;
        return index;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void SequenceScheduler::FreeSlot(std::uint32_t index) {
    Slot& slot = slots_[index];
    slot.state = State::Free;
    slot.nextFree = freeHead_;
    freeHead_ = index;
}

} // namespace ringside
