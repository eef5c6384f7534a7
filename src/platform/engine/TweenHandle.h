#pragma once

#include "platform/engine/Easing.h"

#include <cstdint>
#include <functional>

namespace ringside {

class TweenSystem;

// A small value naming one tween of a TweenSystem. Copies name the same tween. An empty handle, or
// one whose tween has ended and whose slot has since been reused many times, answers false / 0 and
// ignores every call. A handle must not outlive its system.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsEmpty() const { return system_ == nullptr; }
    // Still advancing: neither completed nor killed.
    bool IsAlive() const;
    // Reached its duration and ran its completion action (a killed tween never completes).
    bool IsCompleted() const;
    // Stops it where it is: no further update, no completion. Safe from its own callbacks.
    void Kill();
    // Replaces the completion action; ignored once the tween has ended.
    TweenHandle& OnComplete(std::function<void()> onComplete);
    TweenHandle& SetEase(Ease ease);
    // The value last passed to the update action (the start value before the first advance).
    float Value() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace ringside
