#pragma once

#include "platform/engine/Easing.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/TweenHandle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ringside {

class Component;

// Every tween of a world. The world calls Step once per frame (frame step 5); tweens advance in
// creation order by the clock's scaled Delta. Slots are pooled: once warm, Step allocates nothing.
class TweenSystem {
public:
    explicit TweenSystem(const FrameClock& clock);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem();

    // Animates from `from` to `to` over `duration` scaled seconds. Calls nothing now: the first
    // update comes at the first Step of a later frame. `owner` only identifies the tween for
    // KillOwnedBy; it is never dereferenced. A duration of 0 (or less) completes at the first advance.
    TweenHandle Create(const Component* owner, float from, float to, double duration,
                       std::function<void(float)> onUpdate, Ease ease = Ease::OutQuad);

    void Step();

    // Kills without completing. The world calls it when a component is destroyed.
    void KillOwnedBy(const Component* owner);
    void KillAll();

    std::size_t AliveCount() const { return aliveCount_; }
    // Tweens created so far.
    std::uint64_t CreatedCount() const { return createdCount_; }

private:
    friend class TweenHandle;
    friend class SequenceScheduler; // reads and kills awaited tweens

    enum class State : std::uint8_t { Free, Alive, Completed, Killed };

    struct Slot {
        // Hot fields first: Step reads these for every tween.
        double elapsed = 0.0;  // scaled seconds advanced so far
        double duration = 0.0; // scaled seconds
        float from = 0.0f;
        float to = 0.0f;
        float value = 0.0f;
        Ease ease = Ease::OutQuad;
        State state = State::Free;
        std::uint32_t generation = 0;
        std::uint64_t createdFrame = 0;
        std::function<void(float)> onUpdate;
        std::function<void()> onComplete;
        // Bit (generation % 64) is set when that generation completed, so a handle still knows
        // its outcome after the slot has been reused (up to 63 reuses).
        std::uint64_t completedBits = 0;
        const Component* owner = nullptr;
        std::uint32_t nextFree = 0;
    };

    // Slots live in fixed pages so a callback that creates tweens never moves a running slot.
    static constexpr std::uint32_t kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    struct Page {
        std::array<Slot, kPageSize> slots;
    };

    Slot& At(std::uint32_t index) { return pages_[index >> kPageBits]->slots[index & (kPageSize - 1)]; }
    const Slot& At(std::uint32_t index) const {
        return pages_[index >> kPageBits]->slots[index & (kPageSize - 1)];
    }
    const Slot* Find(const TweenHandle& handle) const;
    Slot* FindAlive(const TweenHandle& handle);

    bool IsAlive(const TweenHandle& handle) const;
    bool IsCompleted(const TweenHandle& handle) const;
    void Kill(const TweenHandle& handle);
    void SetOnComplete(const TweenHandle& handle, std::function<void()> onComplete);
    void SetEase(const TweenHandle& handle, Ease ease);
    float Value(const TweenHandle& handle) const;

    std::uint32_t AcquireSlot();
    void Advance(Slot& slot, double delta);
    void KillSlot(Slot& slot);
    void Release(std::uint32_t index);
    // Drops ended tweens from the active list; only outside a step.
    void Reclaim();

    const FrameClock& clock_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::uint32_t slotCount_ = 0; // slots ever handed out; all below are in pages_
    // First in, first out, so a freed slot is reused as late as possible.
    std::uint32_t freeHead_ = kNoSlot;
    std::uint32_t freeTail_ = kNoSlot;
    // Slot indices in creation order: alive tweens, plus ended ones not yet released.
    std::vector<std::uint32_t> active_;
    std::size_t aliveCount_ = 0;
    std::uint64_t createdCount_ = 0;
    // Set while Step or Reclaim walks active_, so callbacks only mark and never compact.
    bool busy_ = false;
};

} // namespace ringside
