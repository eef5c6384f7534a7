#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

// A physical body on a scene object. While `IsKinematic` the object's animation places it (the
// physics follows the transform); otherwise the physics world moves the object. A force added acts
// during exactly the next physics step and is then cleared; it is held until a step runs.
class RigidBody : public CopyableComponent<RigidBody> {
public:
    float Mass = 1.0f; // kilograms
    bool IsKinematic = true;

    Vector3 Velocity() const { return velocity_; }
    // Takes effect at once, also on the physics world's copy of the body.
    void SetVelocity(Vector3 velocity);
    // World axes, newtons.
    void AddForce(Vector3 force) { pendingForce_ = pendingForce_ + force; }
    Vector3 PendingForce() const { return pendingForce_; }

    // Called by the physics world.
    void ClearPendingForce() { pendingForce_ = {}; }
    void SetSimulatedVelocity(Vector3 velocity) { velocity_ = velocity; }
    bool ConsumeVelocityChange() {
        const bool changed = velocityChanged_;
        velocityChanged_ = false;
        return changed;
    }

private:
    Vector3 velocity_;
    Vector3 pendingForce_;
    bool velocityChanged_ = false;
};

enum class ColliderShape { Box, Sphere, Capsule };

// The shape of a rigid body (or of a static obstacle), in the object's local axes.
class Collider : public CopyableComponent<Collider> {
public:
    ColliderShape Shape = ColliderShape::Box;
    Vector3 Size{1.0f, 1.0f, 1.0f}; // box: full extents; sphere: x = radius; capsule: x = radius, y = height
    Vector3 Center;                  // offset from the object's origin
};

} // namespace ringside
