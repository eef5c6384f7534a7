#pragma once

#include "platform/engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace ringside {

class World;
class RigidBody;

// The rigid-body simulation of a world, run at the world's fixed physics steps (frame step 8).
// The world tells it of every RigidBody, Collider and PhysicsJoint component that is added or
// destroyed; a body is simulated while its component is active. Each step:
//  1 kinematic bodies take their objects' world placement (the animator placed them);
//  2 pending forces act during this step and are cleared; SetVelocity changes are applied;
//  3 the simulation advances by exactly the step;
//  4 dynamic bodies write their placement back to their objects, and every body its velocity.
// A shape is rebuilt only when its collider's values were changed or some scale changed.
// Create it after the World and destroy it before (or with) it; it may also outlive it.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per second squared; (0, -9.81, 0) unless changed.
    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);

    // One fixed step of `seconds`; the World calls this, tests may too.
    void Step(double seconds);

    // What the simulation holds right now: bodies and obstacles, and joints.
    std::size_t BodyCount() const;
    std::size_t JointCount() const;
    std::uint64_t StepCount() const;
    // Dynamic bodies in the simulation that are awake: a body at rest long enough sleeps until
    // something moves it (a force, a velocity, a move of its object, a waking neighbour).
    std::size_t AwakeBodies() const;
    // Collision shapes made so far: one per body or obstacle taken in, and one each time a step
    // finds that a collider's shape, size or centre, or its object's world scale, has changed.
    std::uint64_t ShapesBuilt() const;
    // Where the simulation holds the body's object origin (the shape's centre moved back by its
    // offset); empty for a body that is not simulated.
    std::optional<Vector3> SimulatedOrigin(const RigidBody& body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    // The World keeps the stepper for its whole life; this lets it notice that we are gone.
    std::shared_ptr<PhysicsWorld*> alive_;
};

} // namespace ringside
