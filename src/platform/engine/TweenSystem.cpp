#include "platform/engine/TweenSystem.h"

#include <utility>

namespace ringside {

namespace {

constexpr std::uint64_t OutcomeBit(std::uint32_t generation) {
    return std::uint64_t{1} << (generation % 64);
}

} // namespace

TweenSystem::TweenSystem(const FrameClock& clock) : clock_(clock) {}

TweenSystem::~TweenSystem() {
    // Callbacks are dropped one by one while the system is still whole, since a captured object's
    // destructor may kill tweens; none is called.
    busy_ = true;
    for (std::uint32_t index = 0; index < slotCount_; ++index) {
        Slot& slot = At(index);
        if (slot.state == State::Alive) {
            KillSlot(slot);
        }
        std::function<void(float)> onUpdate = std::move(slot.onUpdate);
        std::function<void()> onComplete = std::move(slot.onComplete);
    }
}

TweenHandle TweenSystem::Create(const Component* owner, float from, float to, double duration,
                                std::function<void(float)> onUpdate, Ease ease) {
    ++createdCount_;
    const std::uint32_t index = AcquireSlot();
    Slot& slot = At(index);
    ++slot.generation;
    slot.completedBits &= ~OutcomeBit(slot.generation);
    slot.elapsed = 0.0;
    // NaN and negative durations behave like 0 so that a broken value ends instead of hanging.
    slot.duration = duration > 0.0 ? duration : 0.0;
    slot.from = from;
    slot.to = to;
    slot.value = from;
    slot.ease = ease;
    slot.state = State::Alive;
    slot.createdFrame = clock_.Frame;
    slot.onUpdate = std::move(onUpdate);
    slot.onComplete = nullptr;
    slot.owner = owner;
    active_.push_back(index);
    ++aliveCount_;
    return TweenHandle(this, index, slot.generation);
}

void TweenSystem::Step() {
    if (busy_) {
        return;
    }
    busy_ = true;
    const std::uint64_t frame = clock_.Frame;
    const double delta = clock_.Delta;
    // Tweens created by callbacks of this step are appended past `count` and wait for the next frame.
    const std::size_t count = active_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        Slot& slot = At(index);
        if (slot.state == State::Alive && slot.createdFrame < frame) {
            Advance(slot, delta);
        }
        if (slot.state == State::Alive) {
            active_[kept++] = index;
        } else {
            Release(index);
        }
    }
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept),
                  active_.begin() + static_cast<std::ptrdiff_t>(count));
    busy_ = false;
}

void TweenSystem::Advance(Slot& slot, double delta) {
    slot.elapsed += delta;
    if (slot.elapsed < slot.duration - kTimeEpsilon) {
        const auto t = static_cast<float>(slot.elapsed / slot.duration);
        slot.value = slot.from + (slot.to - slot.from) * Evaluate(slot.ease, t);
        if (slot.onUpdate) {
            slot.onUpdate(slot.value);
        }
        return;
    }
    slot.value = slot.to;
    if (slot.onUpdate) {
        slot.onUpdate(slot.to);
    }
    if (slot.state != State::Alive) {
        return; // killed by its own last update: no completion
    }
    // Completed before the action runs, so the action sees a finished tween and a Kill from it is a no-op.
    slot.state = State::Completed;
    slot.completedBits |= OutcomeBit(slot.generation);
    --aliveCount_;
    if (slot.onComplete) {
        // Moved out so the action may replace or drop its own tween's callbacks while it runs.
        std::function<void()> onComplete = std::move(slot.onComplete);
        slot.onComplete = nullptr;
        onComplete();
    }
}

void TweenSystem::KillOwnedBy(const Component* owner) {
    for (const std::uint32_t index : active_) {
        Slot& slot = At(index);
        if (slot.state == State::Alive && slot.owner == owner) {
            KillSlot(slot);
        }
    }
    Reclaim();
}

void TweenSystem::KillAll() {
    for (const std::uint32_t index : active_) {
        Slot& slot = At(index);
        if (slot.state == State::Alive) {
            KillSlot(slot);
        }
    }
    Reclaim();
}

void TweenSystem::KillSlot(Slot& slot) {
    slot.state = State::Killed;
    --aliveCount_;
}

std::uint32_t TweenSystem::AcquireSlot() {
    if (freeHead_ != kNoSlot) {
        const std::uint32_t index = freeHead_;
        freeHead_ = At(index).nextFree;
        if (freeHead_ == kNoSlot) {
            freeTail_ = kNoSlot;
        }
        return index;
    }
    if (slotCount_ == pages_.size() * kPageSize) {
        pages_.push_back(std::make_unique<Page>());
    }
    return slotCount_++;
}

void TweenSystem::Release(std::uint32_t index) {
    Slot& slot = At(index);
    // Captured state is destroyed only after the slot is back in the pool, so a destructor that
    // creates or kills tweens finds the system consistent.
    std::function<void(float)> onUpdate = std::move(slot.onUpdate);
    std::function<void()> onComplete = std::move(slot.onComplete);
    slot.onUpdate = nullptr;
    slot.onComplete = nullptr;
    slot.owner = nullptr;
    slot.state = State::Free;
    slot.nextFree = kNoSlot;
    if (freeTail_ == kNoSlot) {
        freeHead_ = index;
    } else {
        At(freeTail_).nextFree = index;
    }
    freeTail_ = index;
}

void TweenSystem::Reclaim() {
    if (busy_) {
        return; // the walk in progress releases them
    }
    busy_ = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t index = active_[i];
        if (At(index).state == State::Alive) {
            active_[kept++] = index;
        } else {
            Release(index);
        }
    }
    active_.resize(kept);
    busy_ = false;
}

const TweenSystem::Slot* TweenSystem::Find(const TweenHandle& handle) const {
    if (handle.system_ != this || handle.index_ >= slotCount_) {
        return nullptr;
    }
    const Slot& slot = At(handle.index_);
    return slot.generation == handle.generation_ ? &slot : nullptr;
}

TweenSystem::Slot* TweenSystem::FindAlive(const TweenHandle& handle) {
    Slot* slot = const_cast<Slot*>(Find(handle));
    return slot != nullptr && slot->state == State::Alive ? slot : nullptr;
}

bool TweenSystem::IsAlive(const TweenHandle& handle) const {
    const Slot* slot = Find(handle);
    return slot != nullptr && slot->state == State::Alive;
}

bool TweenSystem::IsCompleted(const TweenHandle& handle) const {
    if (handle.system_ != this || handle.index_ >= slotCount_) {
        return false;
    }
    const Slot& slot = At(handle.index_);
    const std::uint32_t reuses = slot.generation - handle.generation_;
    return reuses < 64 && (slot.completedBits & OutcomeBit(handle.generation_)) != 0;
}

void TweenSystem::Kill(const TweenHandle& handle) {
    if (Slot* slot = FindAlive(handle)) {
        KillSlot(*slot);
    }
}

void TweenSystem::SetOnComplete(const TweenHandle& handle, std::function<void()> onComplete) {
    if (Slot* slot = FindAlive(handle)) {
        slot->onComplete = std::move(onComplete);
    }
}

void TweenSystem::SetEase(const TweenHandle& handle, Ease ease) {
    if (Slot* slot = FindAlive(handle)) {
        slot->ease = ease;
    }
}

float TweenSystem::Value(const TweenHandle& handle) const {
    const Slot* slot = Find(handle);
    return slot != nullptr ? slot->value : 0.0f;
}

} // namespace ringside
