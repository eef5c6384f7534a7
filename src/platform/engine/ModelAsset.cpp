/*
 * Turns a model description file into a skeleton, ragdoll bodies and mesh parts, checking each
 * cross-reference as it goes. Names in the file become bone indices, and material names stay text
 * once they are known to exist. The sections are read in dependency order: materials and bones
 * first, then the bodies and parts that refer to them. Problems collect in the AssetFile, whose
 * state ends the loops and whose error text is the result.
 */
#include "platform/engine/ModelAsset.h"

#include "platform/engine/AssetFile.h"

#include <fmt/format.h>

namespace ringside {
namespace {

// An unknown word returns false and leaves the shape as it was; the caller reports it, since only
// the caller knows the key.
bool ParseShape(const std::string& text, ColliderShape& shape) {
    if (text == "capsule") {
        shape = ColliderShape::Capsule;
    } else if (text == "box") {
        shape = ColliderShape::Box;
    } else if (text == "sphere") {
        shape = ColliderShape::Sphere;
    } else {
        return false;
    }
    return true;
}

bool ParseJoint(const std::string& text, JointType& type) {
    if (text == "ball") {
        type = JointType::Ball;
    } else if (text == "coneTwist") {
        type = JointType::ConeTwist;
    } else if (text == "hinge") {
        type = JointType::Hinge;
    } else {
        return false;
    }
    return true;
}

// Only an absent key gives the fallback; a key that is present is read and checked by the file.
Vector3 OptionalVec3(AssetFile& file, const std::string& key, Vector3 fallback) {
    return file.Has(key) ? file.Vec3(key) : fallback;
}

// Searches only the bones stored in the model so far, so while the bones are still being read a
// later bone, or the bone itself, counts as unknown. Returns -1 when nothing matches. The Ok test
// keeps a failed text read from being reported again as an unknown bone.
int BoneByName(AssetFile& file, const std::string& key, const ModelAsset& model) {
    const std::string name = file.Text(key);
    const int bone = model.FindBone(name);
    if (file.Ok() && bone < 0) {
        file.Fail(key, fmt::format("a bone named under \"bones\", found \"{}\"", name));
    }
    return bone;
}

} // namespace

int ModelAsset::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < Bones.size(); ++i) {
        if (Bones[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer refers into Materials, so it lasts only until that list grows or is replaced.
const ModelMaterial* ModelAsset::FindMaterial(std::string_view name) const {
    for (const ModelMaterial& m : Materials) {
        if (m.Name == name) {
            return &m;
        }
    }
    return nullptr;
}

// Discards whatever the model held before. After a failure the model stays partly filled, the
// faulty entry included, because a loop tests the file's state only before its next entry; use it
// only when the returned text is empty.
std::string ModelAsset::Load(const std::string& path, ModelAsset& out) {
    out = ModelAsset{};
    AssetFile file = AssetFile::Load(path);
    // Set before the first check, so a failed load still knows its path.
    out.Path = file.Path();
    if (!file.Ok()) {
        return file.Error();
    }

    for (const std::string& name : file.Keys("materials")) {
        out.Materials.push_back({name, file.Colour("materials." + name)});
    }

    const std::size_t boneCount = file.Count("bones");
    for (std::size_t i = 0; i < boneCount && file.Ok(); ++i) {
        const std::string at = fmt::format("bones.{}", i);
        ModelBone bone;
        bone.Name = file.Text(at + ".name");
        // The bone is not in the list yet, so a match here is an earlier bone of the same name.
        // Names must be unique because lookup stops at the first match.
        if (file.Ok() && (bone.Name.empty() || out.FindBone(bone.Name) >= 0)) {
            file.Fail(at + ".name", fmt::format("a unique bone name, found \"{}\"", bone.Name));
        }
        // The first bone must not have this key: no bone is stored yet, so any name given there
        // fails the lookup.
        if (file.Has(at + ".parent")) {
            // Parents come first, so building in file order always finds the parent made.
            bone.Parent = BoneByName(file, at + ".parent", out);
        } else if (file.Ok() && i > 0) {
            file.Fail(at + ".parent", "the name of an earlier bone (only the first bone is the root)");
        }
        bone.Position = OptionalVec3(file, at + ".position", {});
        // The file holds degrees; an absent key means zero angles, which is the identity rotation.
        bone.Rotation = Quaternion::FromEuler(OptionalVec3(file, at + ".rotation", {}));
        bone.Scale = OptionalVec3(file, at + ".scale", Vector3::One());
        out.Bones.push_back(std::move(bone));
    }
    if (file.Ok() && out.Bones.empty()) {
        file.Fail("bones", "at least one bone");
    }

    // Bodies are optional: a model without the key loads with none.
    const std::size_t bodyCount = file.Has("bodies") ? file.Count("bodies") : 0;
    for (std::size_t i = 0; i < bodyCount && file.Ok(); ++i) {
        const std::string at = fmt::format("bodies.{}", i);
        ModelBody body;
        body.Bone = BoneByName(file, at + ".bone", out);
        // The text is read before the file's state is tested, so a missing or unreadable shape is
        // not reported a second time as a wrong word.
        if (!ParseShape(file.Text(at + ".shape"), body.Shape) && file.Ok()) {
            file.Fail(at + ".shape", "capsule, box or sphere");
        }
        body.Size = file.Vec3(at + ".size");
        body.Center = OptionalVec3(file, at + ".center", {});
        body.Mass = file.Number(at + ".mass");
        // Written as a negated comparison so that a mass that is not a number is refused too.
        if (file.Ok() && !(body.Mass > 0.0f)) {
            file.Fail(at + ".mass", "a mass above 0 kilograms");
        }
        // Without this key ConnectedBone stays -1, which marks the ragdoll's root body.
        if (file.Has(at + ".joint")) {
            const std::string joint = at + ".joint";
            body.ConnectedBone = BoneByName(file, joint + ".connectedTo", out);
            if (!ParseJoint(file.Text(joint + ".type"), body.Joint) && file.Ok()) {
                file.Fail(joint + ".type", "ball, coneTwist or hinge");
            }
            body.Anchor = OptionalVec3(file, joint + ".anchor", {});
            body.Axis = OptionalVec3(file, joint + ".axis", {1.0f, 0.0f, 0.0f});
            // Swing, twist and limits are read whatever the joint type is; absent ones keep the
            // defaults of ModelBody.
            if (file.Has(joint + ".swing")) {
                const Vector2 swing = file.Vec2(joint + ".swing");
                body.Swing1 = swing.x;
                body.Swing2 = swing.y;
            }
            if (file.Has(joint + ".twist")) {
                body.Twist = file.Number(joint + ".twist");
            }
            if (file.Has(joint + ".limits")) {
                const Vector2 limits = file.Vec2(joint + ".limits");
                body.Lower = limits.x;
                body.Upper = limits.y;
                // Equal limits are accepted: [10, 10] passes, [20, 10] is refused.
                if (file.Ok() && limits.x > limits.y) {
                    file.Fail(joint + ".limits", "[lower, upper] degrees with lower <= upper");
                }
            }
        }
        out.Bodies.push_back(body);
    }

    // Reads one setting through the given AssetFile method, so each key gets its own range check.
    // An absent key leaves the value untouched.
    const auto optional = [&file](const char* key, float& value, float (AssetFile::*read)(std::string_view)) {
        const std::string at = std::string("ragdoll.") + key;
        if (file.Ok() && file.Has(at)) {
            value = (file.*read)(at);
        }
    };
    optional("linearDamping", out.Ragdoll.LinearDamping, &AssetFile::Alpha);
    optional("angularDamping", out.Ragdoll.AngularDamping, &AssetFile::Alpha);
    optional("rollingFriction", out.Ragdoll.RollingFriction, &AssetFile::Number);
    optional("sleepSpeed", out.Ragdoll.SleepSpeed, &AssetFile::PositiveNumber);
    optional("sleepSpin", out.Ragdoll.SleepSpin, &AssetFile::PositiveNumber);
    optional("sleepDelay", out.Ragdoll.SleepDelay, &AssetFile::PositiveNumber);
    // Read as a plain number because 0 is allowed here, so the lower bound is checked separately.
    if (file.Ok() && out.Ragdoll.RollingFriction < 0.0f) {
        file.Fail("ragdoll.rollingFriction", "a friction of 0 or more metres");
    }

    // Parts are grouped by key, and the key becomes the part's Group. The first entry under
    // "helmets" is read from "parts.helmets.0", its second material from
    // "parts.helmets.0.materials.1".
    for (const std::string& group : file.Keys("parts")) {
        const std::string groupKey = "parts." + group;
        const std::size_t count = file.Count(groupKey);
        for (std::size_t i = 0; i < count && file.Ok(); ++i) {
            const std::string at = fmt::format("{}.{}", groupKey, i);
            ModelPart part;
            part.Group = group;
            part.Name = file.Text(at + ".name");
            part.Bone = BoneByName(file, at + ".bone", out);
            const std::string mesh = file.Text(at + ".mesh");
            if (const auto shape = ShapeByName(mesh)) {
                part.Shape = *shape;
            } else if (file.Ok()) {
                file.Fail(at + ".mesh", fmt::format("Box, Sphere, Cylinder or Capsule, found \"{}\"", mesh));
            }
            part.Position = OptionalVec3(file, at + ".position", {});
            part.Rotation = Quaternion::FromEuler(OptionalVec3(file, at + ".rotation", {}));
            part.Scale = OptionalVec3(file, at + ".scale", Vector3::One());
            const std::size_t slots = file.Count(at + ".materials");
            for (std::size_t s = 0; s < slots && file.Ok(); ++s) {
                const std::string slotKey = fmt::format("{}.materials.{}", at, s);
                std::string material = file.Text(slotKey);
                // Relies on the materials having been read before the parts.
                if (file.Ok() && !out.FindMaterial(material)) {
                    file.Fail(slotKey,
                              fmt::format("a material named under \"materials\", found \"{}\"", material));
                }
                part.Materials.push_back(std::move(material));
            }
            if (file.Ok() && slots == 0) {
                file.Fail(at + ".materials", "at least one material");
            }
            out.Parts.push_back(std::move(part));
        }
    }
    return file.Error();
}

} // namespace ringside
