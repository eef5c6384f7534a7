/*
 * Turns a ragdoll description into components on existing bone objects. Check goes through the
 * whole description before anything is added, so an error leaves the bones as they were.
 * AddRagdollBodies then makes two passes: the first gives each described bone a collider and a
 * body, the second adds the joints, which may point at a body listed later.
 */
#include "platform/engine/Ragdoll.h"

#include "platform/engine/SceneObject.h"

#include <fmt/format.h>

namespace ringside {
namespace {

// Returns the first problem found, or an empty string. bodyOfBone maps a bone index to its body's
// index, -1 for none, which exposes both duplicates and connections to a bone without a body.
std::string Check(const std::vector<SceneObject*>& bones, const std::vector<RagdollBody>& bodies) {
    const int boneCount = static_cast<int>(bones.size());
    std::vector<int> bodyOfBone(bones.size(), -1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const RagdollBody& body = bodies[i];
        if (body.Bone < 0 || body.Bone >= boneCount || !bones[static_cast<std::size_t>(body.Bone)]) {
            return fmt::format("ragdoll body {}: bone {} is not one of the {} bones", i, body.Bone,
                               boneCount);
        }
        if (bodyOfBone[static_cast<std::size_t>(body.Bone)] >= 0) {
            return fmt::format("ragdoll body {}: bone {} already has body {}", i, body.Bone,
                               bodyOfBone[static_cast<std::size_t>(body.Bone)]);
        }
        bodyOfBone[static_cast<std::size_t>(body.Bone)] = static_cast<int>(i);
        // The negated comparison also rejects a NaN mass, which `<= 0` would let through.
        if (!(body.Mass > 0.0f)) {
            return fmt::format("ragdoll body {}: mass {} must be above 0 kg", i, body.Mass);
        }
        // Tests just the components the shape uses: x for a sphere, x and y for a capsule, all
        // three for a box.
        if (!(body.Size.x > 0.0f) || (body.Shape != ColliderShape::Sphere && !(body.Size.y > 0.0f)) ||
            (body.Shape == ColliderShape::Box && !(body.Size.z > 0.0f))) {
            return fmt::format("ragdoll body {}: size ({}, {}, {}) must be above 0", i, body.Size.x,
                               body.Size.y, body.Size.z);
        }
    }
    // Needs the finished bodyOfBone table, hence a second loop.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const int connected = bodies[i].ConnectedBone;
        if (connected == -1) {
            continue;
        }
        if (connected == bodies[i].Bone) {
            return fmt::format("ragdoll body {}: connected to its own bone {}", i, connected);
        }
        // The range tests must come before the table lookup. They also reject values below -1, so
        // -1 alone means "no connection".
        if (connected < 0 || connected >= boneCount || bodyOfBone[static_cast<std::size_t>(connected)] < 0) {
            return fmt::format("ragdoll body {}: connected bone {} has no body", i, connected);
        }
    }
    return {};
}

} // namespace

int NewRagdollCollisionGroup() {
    // The first group handed out is 1, because 0 asks AddRagdollBodies for a new group.
    static int next = 0;
    return ++next;
}

RagdollBuild AddRagdollBodies(const std::vector<SceneObject*>& bones, const std::vector<RagdollBody>& bodies,
                              int collisionGroup) {
    RagdollBuild build;
    build.Error = Check(bones, bodies);
    if (!build.Error.empty()) {
        return build;
    }
    const int group = collisionGroup != 0 ? collisionGroup : NewRagdollCollisionGroup();
    std::vector<RigidBody*> bodyOfBone(bones.size(), nullptr);
    for (const RagdollBody& body : bodies) {
        SceneObject& bone = *bones[static_cast<std::size_t>(body.Bone)];
        auto* collider = bone.AddComponent<Collider>();
        collider->Shape = body.Shape;
        collider->Size = body.Size;
        collider->Center = body.Center;
        auto* rigid = bone.AddComponent<RigidBody>();
        rigid->Mass = body.Mass;
        rigid->IsKinematic = true;
        rigid->CollisionGroup = group;
        bodyOfBone[static_cast<std::size_t>(body.Bone)] = rigid;
        build.Bodies.push_back(rigid);
    }
    for (const RagdollBody& body : bodies) {
        if (body.ConnectedBone < 0) {
            continue;
        }
        auto* joint = bones[static_cast<std::size_t>(body.Bone)]->AddComponent<PhysicsJoint>();
        joint->Type = body.Joint;
        // Not null here: Check has made sure that the connected bone has a body.
        joint->ConnectedBody = bodyOfBone[static_cast<std::size_t>(body.ConnectedBone)];
        joint->Anchor = body.Anchor;
        joint->Axis = body.Axis;
        joint->SwingLimit1 = body.Swing1;
        joint->SwingLimit2 = body.Swing2;
        joint->TwistLimit = body.Twist;
        joint->HingeLimited = true;
        joint->LowerLimit = body.Lower;
        joint->UpperLimit = body.Upper;
    }
    return build;
}

} // namespace ringside
