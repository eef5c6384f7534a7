#pragma once

#include "platform/engine/Math.h"

namespace ringside {

class SceneObject;

// Local placement of a scene object relative to its parent. The rotation is held as a quaternion;
// Euler angles (degrees, order Z then X then Y) are a view of it, read back in [0, 360).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    Vector3 LocalPosition;
    Quaternion LocalRotation;
    Vector3 LocalScale = Vector3::One();

    Vector3 LocalEulerAngles() const { return LocalRotation.ToEuler(); }
    void SetLocalEulerAngles(Vector3 degrees) { LocalRotation = Quaternion::FromEuler(degrees); }
    void SetUniformScale(float scale) { LocalScale = {scale, scale, scale}; }

    Quaternion WorldRotation() const;
    void SetWorldRotation(Quaternion rotation);
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 position);
    SceneObject& Owner() const { return *owner_; }
    // The parent's transform, or null at the root.
    Transform* Parent() const;

private:
    friend class SceneObject;
    SceneObject* owner_;
};

} // namespace ringside
