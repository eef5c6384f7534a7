#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace ringside {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Quaternion Transform::WorldRotation() const {
    const Transform* parent = Parent();
    return parent ? parent->WorldRotation() * LocalRotation : LocalRotation;
}

void Transform::SetWorldRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    LocalRotation = parent ? parent->WorldRotation().Inverse() * rotation : rotation;
}

Vector3 Transform::WorldPosition() const {
    const Transform* parent = Parent();
    if (!parent) {
        return LocalPosition;
    }
    const Vector3 s = parent->LocalScale;
    const Vector3 scaled{LocalPosition.x * s.x, LocalPosition.y * s.y, LocalPosition.z * s.z};
    return parent->WorldPosition() + parent->WorldRotation().Rotate(scaled);
}

void Transform::SetWorldPosition(Vector3 position) {
    const Transform* parent = Parent();
    if (!parent) {
        LocalPosition = position;
        return;
    }
    const Vector3 local = parent->WorldRotation().Inverse().Rotate(position - parent->WorldPosition());
    const Vector3 s = parent->LocalScale;
    LocalPosition = {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
                     s.z != 0 ? local.z / s.z : 0.0f};
}

} // namespace ringside
