#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace ringside {

class SceneObject;
class Transform;

// One local placement value of a transform. Reads like the value it holds (member reads through
// ->); every assignment that changes it marks the transform's world placement, and its subtree's,
// out of date.
template <typename T> class TransformValue {
public:
    TransformValue(Transform& owner, T value, bool scale = false)
        : owner_(&owner), value_(value), scale_(scale) {}
    TransformValue(const TransformValue&) = delete;
    TransformValue& operator=(const TransformValue& other) { return *this = other.value_; }
    TransformValue& operator=(const T& value);

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

    TransformValue& operator+=(const T& d) { return *this = value_ + d; }
    TransformValue& operator-=(const T& d) { return *this = value_ - d; }

private:
    Transform* owner_;
    T value_;
    bool scale_; // the local scale: a change is also counted in Transform::ScaleChanges
};

// Local placement of a scene object relative to its parent. The rotation is held as a quaternion;
// Euler angles (degrees, order Z then X then Y) are a view of it, read back in [0, 360).
// The world placement is cached: one matrix (translation, rotation, scale down the whole chain of
// parents) and the world rotation, rebuilt when a local value of this transform or of an ancestor
// has changed. Physics and drawing both read it.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    TransformValue<Vector3> LocalPosition{*this, {}};
    TransformValue<Quaternion> LocalRotation{*this, {}};
    TransformValue<Vector3> LocalScale{*this, Vector3::One(), true};

    Vector3 LocalEulerAngles() const { return LocalRotation->ToEuler(); }
    void SetLocalEulerAngles(Vector3 degrees) { LocalRotation = Quaternion::FromEuler(degrees); }
    void SetUniformScale(float scale) { LocalScale = Vector3{scale, scale, scale}; }

    // Local to world: translation, rotation and scale of every ancestor and of this transform.
    const Matrix4& WorldMatrix() const;
    Quaternion WorldRotation() const;
    void SetWorldRotation(Quaternion rotation);
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 position);
    // The product of the local scales down the chain: the scale along the object's own axes (exact
    // unless a non-uniform scale sits above a rotation, which shears).
    Vector3 WorldScale() const;
    SceneObject& Owner() const { return *owner_; }
    // The parent's transform, or null at the root.
    Transform* Parent() const;

    // This transform and its subtree must rebuild their world placement (a local value or the parent
    // changed).
    void MarkChanged();
    // Counts every change of a local scale and every change of parent, process-wide: while it stays
    // the same, no world scale has changed (the physics world rebuilds shapes only when it moves).
    static std::uint64_t ScaleChanges() { return scaleChanges_; }
    static void CountScaleChange() { ++scaleChanges_; }

private:
    void Refresh() const;

    SceneObject* owner_;
    mutable Matrix4 world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::One();
    // Set on this transform and its whole subtree together: a clean transform has clean ancestors.
    mutable bool changed_ = true;
    static inline std::uint64_t scaleChanges_ = 0;
};

template <typename T> TransformValue<T>& TransformValue<T>::operator=(const T& value) {
    if (!(value_ == value)) {
        value_ = value;
        if (scale_) {
            Transform::CountScaleChange();
        }
        owner_->MarkChanged();
    }
    return *this;
}

} // namespace ringside
