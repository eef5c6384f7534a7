/*
 * Turns local placements into cached world placements and converts world positions and rotations
 * back into local ones. A changed local value marks the whole subtree out of date, and the next
 * world read rebuilds the transform after its ancestors. The setters write only local values,
 * whose assignment does the marking.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace ringside {

Transform* Transform::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::MarkChanged() {
    if (changed_) {
        return; // its subtree is already marked
    }
    changed_ = true;
    for (SceneObject* child : owner_->Children()) {
        child->GetTransform().MarkChanged();
    }
}

void Transform::Refresh() const {
    if (!changed_) {
        return;
    }
    const Matrix4 local = Matrix4::Compose(LocalPosition, LocalRotation, LocalScale);
    if (const Transform* parent = Parent()) {
        // The parent must be current before its cached fields are read. With an unrotated parent
        // at x = 10 and scale 2, a local x of 3 gives a world x of 10 + 2 * 3 = 16.
        parent->Refresh();
        world_ = parent->world_ * local;
        worldRotation_ = parent->worldRotation_ * LocalRotation.Get();
        const Vector3 s = LocalScale;
        worldScale_ = {parent->worldScale_.x * s.x, parent->worldScale_.y * s.y, parent->worldScale_.z * s.z};
    } else {
        world_ = local;
        worldRotation_ = LocalRotation;
        worldScale_ = LocalScale;
    }
    changed_ = false;
}

const Matrix4& Transform::WorldMatrix() const {
    Refresh();
    return world_;
}

Quaternion Transform::WorldRotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetWorldRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    LocalRotation = parent ? parent->WorldRotation().Inverse() * rotation : rotation;
}

Vector3 Transform::WorldPosition() const {
    Refresh();
    return world_.Translation();
}

Vector3 Transform::WorldScale() const {
    Refresh();
    return worldScale_;
}

void Transform::SetWorldPosition(Vector3 position) {
    const Transform* parent = Parent();
    if (!parent) {
        LocalPosition = position;
        return;
    }
    Matrix4 inverse;
    if (parent->WorldMatrix().Invert(inverse)) {
        LocalPosition = inverse.TransformPoint(position);
        return;
    }
    // A parent scaled to nothing along an axis: place along the others, 0 along that one.
    const Vector3 local = parent->WorldRotation().Inverse().Rotate(position - parent->WorldPosition());
    const Vector3 s = parent->WorldScale();
    // For an unrotated parent at x = 10 with scale (2, 0, 1), the target (16, 5, 0) gives the
    // offset (6, 5, 0) and the local position (3, 0, 0).
    LocalPosition = Vector3{s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
                            s.z != 0 ? local.z / s.z : 0.0f};
}

} // namespace ringside
