#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"

#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// A skeleton with ragdoll bodies and mesh parts, read from assets/ (a model description, not a
// mesh file: parts name primitive meshes).
struct ModelBone {
    std::string Name;
    int Parent = -1;  // index of an earlier bone, -1 for the root
    Vector3 Position; // rest local placement, metres
    Quaternion Rotation;
    Vector3 Scale = Vector3::One();
};

struct ModelBody {
    int Bone = 0;
    ColliderShape Shape = ColliderShape::Capsule;
    Vector3 Size{0.1f, 0.1f, 0.1f}; // as Collider::Size
    Vector3 Center;                 // bone local, metres
    float Mass = 1.0f;              // kilograms
    // Joint to the body of another bone (-1: no joint, the ragdoll's root body).
    int ConnectedBone = -1;
    JointType Joint = JointType::ConeTwist;
    Vector3 Anchor; // bone local
    Vector3 Axis{1.0f, 0.0f, 0.0f};
    float Swing1 = 30.0f, Swing2 = 30.0f, Twist = 20.0f; // cone-twist, degrees
    float Lower = -90.0f, Upper = 90.0f;                 // hinge, degrees
};

// How every body of the ragdoll moves once the animation lets go of it (see RigidBody); an absent
// key keeps RigidBody's default.
struct ModelRagdoll {
    float LinearDamping = 0.0f;
    float AngularDamping = 0.05f;
    float RollingFriction = 0.0f;
    float SleepSpeed = 0.8f;
    float SleepSpin = 1.0f;
    float SleepDelay = 2.0f;
};

struct ModelPart {
    std::string Name;  // object name
    std::string Group; // helmets, bodies, feet, pants, gloves, belt
    int Bone = 0;
    PrimitiveShape Shape = PrimitiveShape::Box;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale = Vector3::One();
    std::vector<std::string> Materials; // material slots, by name
};

struct ModelMaterial {
    std::string Name;
    Color Colour; // the "_Color" property
};

class ModelAsset {
public:
    std::string Path;
    std::vector<ModelBone> Bones; // parents before children, siblings in file order
    std::vector<ModelBody> Bodies;
    ModelRagdoll Ragdoll;
    std::vector<ModelPart> Parts;
    std::vector<ModelMaterial> Materials;

    int FindBone(std::string_view name) const; // -1 when absent
    const ModelMaterial* FindMaterial(std::string_view name) const;

    // Returns the first problem naming the file and the key, or an empty text.
    static std::string Load(const std::string& path, ModelAsset& out);
};

} // namespace ringside
