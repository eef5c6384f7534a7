/*
 * Forwards a component's requests to the tweens, sequences and activity tracking of its object's
 * world, passing itself as the owner. GetWorld dereferences object_, so starting or stopping
 * anything needs a component already attached to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace ringside {

World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before attachment there is no world to tell, so only the flag changes.
    if (object_) {
        GetWorld().UpdateActivity(object_);
    }
}

bool Component::IsActive() const {
    return enabled_ && !destroyed_ && object_ && object_->IsVisibleInScene();
}

TweenHandle Component::StartTween(float from, float to, float duration, std::function<void(float)> onUpdate,
                                  Ease ease) {
    return GetWorld().Tweens().Create(this, from, to, duration, std::move(onUpdate), ease);
}

TweenHandle Component::StartDelay(float seconds, std::function<void()> then) {
    // With no update callback the 0 to 1 range has no effect; only the duration and completion
    // count.
    TweenHandle handle = GetWorld().Tweens().Create(this, 0.0f, 1.0f, seconds, nullptr, Ease::Linear);
    handle.OnComplete(std::move(then));
    return handle;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetWorld().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    GetWorld().Sequences().Stop(handle);
}

} // namespace ringside
