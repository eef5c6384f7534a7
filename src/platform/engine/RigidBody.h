#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace ringside {

// A physical body on a scene object. While `IsKinematic` the object's animation places it (the
// physics follows the transform); otherwise the physics world moves the object. A force added acts
// during exactly the next physics step and is then cleared; it is held until a step runs.
class RigidBody : public CopyableComponent<RigidBody> {
public:
    float Mass = 1.0f; // kilograms; a dynamic body of mass <= 0 stays where it is
    bool IsKinematic = true;
    // Bodies that share a nonzero group never collide with each other (the parts of one ragdoll).
    int CollisionGroup = 0;
    float LinearDamping = 0.0f;   // fraction of linear speed lost per second, [0, 1]
    float AngularDamping = 0.05f; // fraction of spin lost per second, [0, 1]; calms ragdoll limbs
    // Metres: resists rolling and spinning on a surface, so a round part (a head) does not turn on the
    // floor for ever; 0 for none.
    float RollingFriction = 0.0f;
    // A dynamic body that stays under both speeds for SleepDelay seconds, together with every body
    // it is joined to or lies on, sleeps (is left out of the simulation and does not move) until a
    // force, a velocity, a move of its object or a waking neighbour wakes it.
    float SleepSpeed = 0.8f; // metres per second
    float SleepSpin = 1.0f;  // radians per second
    float SleepDelay = 2.0f; // seconds of simulated time

    // Metres per second, world axes: the simulated velocity as of the last physics step.
    Vector3 Velocity() const { return velocity_; }
    // Takes effect at once: read back at once, and the next physics step starts from it.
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

// One value of a collider's shape. Reads like the value it holds (member reads through ->); every
// assignment that changes it is counted, which tells the physics world to rebuild the shape.
template <typename T> class ShapeValue {
public:
    ShapeValue(T value) : value_(value) {}
    ShapeValue(const ShapeValue&) = default;
    ShapeValue& operator=(const ShapeValue& other) { return *this = other.value_; }
    ShapeValue& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }
    std::uint32_t Changes() const { return changes_; }

private:
    T value_;
    std::uint32_t changes_ = 0;
};

// The shape of a rigid body (or of a static obstacle), in the object's local axes. A collider on an
// object without a rigid body is a fixed obstacle (the ring floor). Sizes and offsets are scaled by
// the object's scale.
class Collider : public CopyableComponent<Collider> {
public:
    ShapeValue<ColliderShape> Shape{ColliderShape::Box};
    // Metres. Box: full extents; sphere: x = radius; capsule: x = radius, y = total height along
    // the local y axis, end caps included.
    ShapeValue<Vector3> Size{Vector3{1.0f, 1.0f, 1.0f}};
    ShapeValue<Vector3> Center{Vector3{}}; // offset of the shape's centre from the object's origin, metres

    // Changes so far to Shape, Size and Center: a different count means a different shape.
    std::uint32_t ShapeChanges() const { return Shape.Changes() + Size.Changes() + Center.Changes(); }
};

} // namespace ringside
