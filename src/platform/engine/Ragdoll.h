#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/RigidBody.h"

#include <string>
#include <vector>

namespace ringside {

class SceneObject;

// One body part of a ragdoll, as a model describes it. Bones are indices into the model's bone
// objects.
struct RagdollBody {
    int Bone = 0;
    ColliderShape Shape = ColliderShape::Capsule;
    Vector3 Size{0.1f, 0.1f, 0.1f}; // as Collider::Size, metres
    Vector3 Center;                 // bone local, metres
    float Mass = 1.0f;              // kilograms, > 0
    // The bone whose body this one hangs from (-1: none, the ragdoll's root body).
    int ConnectedBone = -1;
    JointType Joint = JointType::ConeTwist;
    Vector3 Anchor; // bone local, metres
    Vector3 Axis{1.0f, 0.0f, 0.0f};
    float Swing1 = 30.0f, Swing2 = 30.0f, Twist = 20.0f; // cone-twist, degrees
    float Lower = -90.0f, Upper = 90.0f;                 // hinge, degrees (always limited)
};

struct RagdollBuild {
    std::vector<RigidBody*> Bodies; // in description order
    std::string Error;              // empty when built
};

// Adds a rigid body, a collider and (for every body with a connected bone) a joint to the bone
// objects. The bodies start kinematic, so the animation places them; making them dynamic (and
// zeroing their velocity) hands the model to the physics. The parts of one ragdoll never collide with
// each other: they share `collisionGroup`, or a new group when it is 0. Nothing is added when the
// description has an error (the error names the body's index and what was expected).
RagdollBuild AddRagdollBodies(const std::vector<SceneObject*>& bones, const std::vector<RagdollBody>& bodies,
                              int collisionGroup = 0);

// A collision group no other ragdoll of this process uses.
int NewRagdollCollisionGroup();

} // namespace ringside
