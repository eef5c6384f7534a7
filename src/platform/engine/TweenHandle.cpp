/*
 * Forwards a handle's queries and commands to its TweenSystem, passing the handle itself so the
 * system can match index and generation to a slot.
 */
#include "platform/engine/TweenHandle.h"

#include "platform/engine/TweenSystem.h"

#include <utility>

namespace ringside {

bool TweenHandle::IsAlive() const {
    return system_ != nullptr && system_->IsAlive(*this);
}

bool TweenHandle::IsCompleted() const {
    return system_ != nullptr && system_->IsCompleted(*this);
}

void TweenHandle::Kill() {
    if (system_ != nullptr) {
        system_->Kill(*this);
    }
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (system_ != nullptr) {
        system_->SetOnComplete(*this, std::move(onComplete));
    }
    // Returned even when the call was ignored, so chaining works on an empty or ended handle.
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (system_ != nullptr) {
        system_->SetEase(*this, ease);
    }
    return *this;
}

float TweenHandle::Value() const {
    // An ended tween keeps reporting its last value until its slot is reused, because the lookup
    // compares only the generation, not the state.
    return system_ != nullptr ? system_->Value(*this) : 0.0f;
}

} // namespace ringside
