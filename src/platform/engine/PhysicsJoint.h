#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ringside {

class RigidBody;

enum class JointType {
    Ball,      // the anchor points stay together; any rotation
    ConeTwist, // ball with the swing of Axis and the twist about Axis limited
    Hinge,     // rotation about Axis only, optionally between two angles
};

// Holds the rigid body on this object to another body (or to a fixed point of the world) at an
// anchor. The joint's rest pose is the bodies' relative placement when the physics world first
// builds it; limits are measured from that pose.
class PhysicsJoint : public CopyableComponent<PhysicsJoint> {
public:
    JointType Type = JointType::Ball;
    // Null: the anchor is held to the world point where it was when the joint was built.
    RigidBody* ConnectedBody = nullptr;
    Vector3 Anchor;                 // in this object's local axes, metres (scaled by the object's scale)
    Vector3 Axis{1.0f, 0.0f, 0.0f}; // hinge axis or twist axis, this object's local axes
    // ConeTwist, degrees: the swing either way about each of the two axes across Axis, and the
    // twist either way about Axis.
    float SwingLimit1 = 45.0f;
    float SwingLimit2 = 45.0f;
    float TwistLimit = 45.0f;
    // Hinge, degrees about Axis from the rest pose; used only when HingeLimited.
    bool HingeLimited = false;
    float LowerLimit = -90.0f;
    float UpperLimit = 90.0f;
    bool CollideConnected = false; // whether the two joined bodies collide with each other

    // Called by the physics world: the rest pose, captured once so that a rebuilt joint keeps it.
    // Frames are relative to each object's origin (scaled units), rotations from object axes.
    struct Frames {
        Vector3 PositionA;
        Quaternion RotationA;
        Vector3 PositionB; // in the connected object's axes, or world axes without a connected body
        Quaternion RotationB;
    };
    bool HasFrames() const { return hasFrames_; }
    const Frames& CapturedFrames() const { return frames_; }
    void SetCapturedFrames(const Frames& frames) {
        frames_ = frames;
        hasFrames_ = true;
    }
    void ClearCapturedFrames() { hasFrames_ = false; }

protected:
    void RemapReferences(const ReferenceMap& map) override;

private:
    Frames frames_;
    bool hasFrames_ = false;
};

} // namespace ringside
