/*
 * Builds a four-bone figure and checks how AddRagdollBodies equips it and how the result behaves
 * in the physics world. The fixture supplies the bones and a matching description, whose bone
 * numbers are indices into the bones vector. The tests then cover the built components, the
 * rejection of bad descriptions, and the hand-over from animation to physics and back. That
 * hand-over is the IsKinematic flag: while it is set the bodies follow the bones, and once LetGo
 * clears it the simulation moves the bones.
 */
#include "platform/engine/Ragdoll.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A small standing figure: hips at 1 m, spine above, head on top, and an arm on the spine whose
// capsule overlaps the hips (parts of one ragdoll must not push each other apart).
class RagdollTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because it is constructed from it; members are destroyed in reverse
    // order, so physics also goes first.
    PhysicsWorld physics{world};
    SceneObject* model = world.CreateObject("Fighter");
    std::vector<SceneObject*> bones;

    void SetUp() override {
        model->GetTransform().LocalPosition = {0.0f, 1.0f, 0.0f};
        SceneObject* hips = world.CreateObject("Hips", model);
        SceneObject* spine = world.CreateObject("Spine", hips);
        spine->GetTransform().LocalPosition = {0.0f, 0.25f, 0.0f};
        SceneObject* head = world.CreateObject("Head", spine);
        head->GetTransform().LocalPosition = {0.0f, 0.45f, 0.0f};
        SceneObject* arm = world.CreateObject("Arm", spine);
        arm->GetTransform().LocalPosition = {0.1f, -0.2f, 0.0f}; // hangs across the hips
        // The quarter turn points the arm's local -y along +x. Its capsule centre, 0.2 m down the
        // arm, lands at x = 0.3, y = 1.05, and the 0.5 m length spans x = 0.05 to 0.55. The hips
        // box reaches x = 0.15 and y = 1.1, so the two overlap.
        arm->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        bones = {hips, spine, head, arm};

        SceneObject* floor = world.CreateObject("Floor");
        floor->GetTransform().LocalPosition = {0.0f, -0.5f, 0.0f};
        floor->AddComponent<Collider>()->Size = {20.0f, 1.0f, 20.0f};
    }

    static RagdollBody Part(int bone, ColliderShape shape, Vector3 size, Vector3 center, float mass,
                            int connectedBone, JointType joint) {
        RagdollBody body;
        body.Bone = bone;
        body.Shape = shape;
        body.Size = size;
        body.Center = center;
        body.Mass = mass;
        body.ConnectedBone = connectedBone;
        body.Joint = joint;
        return body;
    }
    static std::vector<RagdollBody> Description() {
        // The entries are in the order of the bones, so body i sits on bone i, and the tests index
        // bones and bodies alike. A connected bone of -1 marks the root, which gets no joint.
        // Changing the order would also break the index 3 used for the hinge below.
        std::vector<RagdollBody> bodies{
            Part(0, ColliderShape::Box, {0.3f, 0.2f, 0.2f}, {}, 10.0f, -1, JointType::Ball),
            Part(1, ColliderShape::Capsule, {0.12f, 0.45f, 0.0f}, {0.0f, 0.2f, 0.0f}, 15.0f, 0,
                 JointType::ConeTwist),
            Part(2, ColliderShape::Sphere, {0.11f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}, 5.0f, 1, JointType::Ball),
            Part(3, ColliderShape::Capsule, {0.06f, 0.5f, 0.0f}, {0.0f, -0.2f, 0.0f}, 3.0f, 1,
                 JointType::Hinge),
        };
        bodies[3].Axis = {0.0f, 0.0f, 1.0f};
        bodies[3].Lower = -60.0f;
        bodies[3].Upper = 60.0f;
        return bodies;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Tick(kFrame);
        }
    }
    // How far each joint's anchor on its body has drifted from the anchor on the connected body,
    // read through the objects' transforms.
    float WorstJointGap() const {
        float worst = 0.0f;
        for (SceneObject* bone : bones) {
            auto* joint = bone->GetComponent<PhysicsJoint>();
            // The hips are the root and have no joint to measure.
            if (!joint) {
                continue;
            }
            const Transform& a = bone->GetTransform();
            const Transform& b = joint->ConnectedBody->Object().GetTransform();
            const Vector3 onA =
                a.WorldPosition() + a.WorldRotation().Rotate(joint->CapturedFrames().PositionA);
            const Vector3 onB =
                b.WorldPosition() + b.WorldRotation().Rotate(joint->CapturedFrames().PositionB);
            worst = std::max(worst, (onA - onB).Length());
        }
        return worst;
    }
    void LetGo(const std::vector<RigidBody*>& bodies) {
        for (RigidBody* body : bodies) {
            body->IsKinematic = false;
            // Bodies that followed a moving bone carry its speed, 0.6 m/s in the walking test.
            // Clearing it makes the ragdoll start from rest, which the checks after the release
            // rely on.
            body->SetVelocity({});
        }
    }
};

TEST_F(RagdollTest, AddsKinematicBodiesJointsAndOneCollisionGroup) {
    const RagdollBuild build = AddRagdollBodies(bones, Description());
    ASSERT_EQ(build.Error, "");
    ASSERT_EQ(build.Bodies.size(), 4u);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        EXPECT_EQ(bones[i]->GetComponent<RigidBody>(), build.Bodies[i]);
        EXPECT_TRUE(build.Bodies[i]->IsKinematic);
        EXPECT_NE(build.Bodies[i]->CollisionGroup, 0);
        EXPECT_EQ(build.Bodies[i]->CollisionGroup, build.Bodies[0]->CollisionGroup);
    }
    EXPECT_EQ(bones[1]->GetComponent<Collider>()->Center, (Vector3{0.0f, 0.2f, 0.0f}));
    EXPECT_EQ(bones[0]->GetComponent<PhysicsJoint>(), nullptr);
    // The description names a bone, the joint holds a body: connected bone 1 has become the
    // RigidBody built on the spine.
    EXPECT_EQ(bones[2]->GetComponent<PhysicsJoint>()->ConnectedBody, build.Bodies[1]);
    EXPECT_EQ(bones[3]->GetComponent<PhysicsJoint>()->Type, JointType::Hinge);

    // The group differs from one call to the next, so two ragdolls do not share one.
    const RagdollBuild other = AddRagdollBodies({world.CreateObject("Bone")}, {RagdollBody{}});
    EXPECT_NE(other.Bodies[0]->CollisionGroup, build.Bodies[0]->CollisionGroup);
}

TEST_F(RagdollTest, ADescriptionErrorAddsNothing) {
    struct Case {
        std::size_t body;
        void (*change)(RagdollBody&);
        std::string error;
    };
    // Each case spoils one field of one valid body. A bone used twice is reported on the later
    // body. The valid capsules have a z size of 0 and the sphere also a y size of 0, so a size is
    // checked only in the dimensions its shape uses.
    const Case cases[] = {
        {2, [](RagdollBody& b) { b.Bone = 9; }, "ragdoll body 2: bone 9 is not one of the 4 bones"},
        {2, [](RagdollBody& b) { b.Bone = 1; }, "ragdoll body 2: bone 1 already has body 1"},
        {1, [](RagdollBody& b) { b.Mass = 0.0f; }, "ragdoll body 1: mass 0 must be above 0 kg"},
        {3, [](RagdollBody& b) { b.Size.y = 0.0f; }, "ragdoll body 3: size (0.06, 0, 0) must be above 0"},
        {2, [](RagdollBody& b) { b.ConnectedBone = 2; }, "ragdoll body 2: connected to its own bone 2"},
        {3, [](RagdollBody& b) { b.ConnectedBone = 7; }, "ragdoll body 3: connected bone 7 has no body"},
    };
    for (const Case& c : cases) {
        // A fresh description per case keeps one error from hiding the next. The bones are shared
        // by all the cases, so the check after the loop would find a component left behind by any
        // of them.
        std::vector<RagdollBody> bodies = Description();
        c.change(bodies[c.body]);
        const RagdollBuild build = AddRagdollBodies(bones, bodies);
        EXPECT_EQ(build.Error, c.error);
        EXPECT_TRUE(build.Bodies.empty());
    }
    for (SceneObject* bone : bones) {
        EXPECT_TRUE(bone->Components().empty()) << bone->Name();
    }
}

TEST_F(RagdollTest, AnimationPlacesTheBodiesUntilThePhysicsTakesThem) {
    const RagdollBuild build = AddRagdollBodies(bones, Description());
    ASSERT_EQ(build.Error, "");
    physics.SetGravity({});
    // With the step as long as a frame, each tick of the walk runs one step, so moving 0.01 m a
    // frame reads as 0.01 x 60 = 0.6 m/s.
    world.SetPhysicsStep(kFrame);
    // Animated: the model walks; the physics never writes the bones.
    for (int i = 0; i < 20; ++i) {
        model->GetTransform().LocalPosition += Vector3{0.01f, 0.0f, 0.0f};
        bones[3]->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f + static_cast<float>(i)});
        Frames(1);
    }
    EXPECT_EQ(bones[1]->GetTransform().LocalPosition, (Vector3{0.0f, 0.25f, 0.0f}));
    EXPECT_NEAR(build.Bodies[0]->Velocity().x, 0.6f, 1e-3f); // 0.01 m a step of 1/60 s
    EXPECT_EQ(physics.BodyCount(), 5u);
    EXPECT_EQ(physics.JointCount(), 3u);

    // Without gravity, a ragdoll let go at rest stays at rest: its overlapping parts do not collide.
    const Vector3 head = bones[2]->GetTransform().WorldPosition();
    LetGo(build.Bodies);
    Frames(60);
    for (RigidBody* body : build.Bodies) {
        EXPECT_LT(body->Velocity().Length(), 0.05f) << body->Object().Name();
    }
    EXPECT_LT((bones[2]->GetTransform().WorldPosition() - head).Length(), 0.02f);
    EXPECT_LT(WorstJointGap(), 0.01f);
}

TEST_F(RagdollTest, ARagdollPushedAtTheHeadFallsAndStaysInOnePiece) {
    const RagdollBuild build = AddRagdollBodies(bones, Description());
    ASSERT_EQ(build.Error, "");
    world.SetPhysicsStep(0.004);
    world.SetTimeScale(0.2f);
    Frames(2);
    LetGo(build.Bodies);
    build.Bodies[2]->AddForce({30000.0f, 30000.0f, 0.0f});
    Frames(2); // one step of 0.004 s
    // The joints share the push out, but the ragdoll's momentum grows by exactly force x step.
    float momentum = 0.0f;
    // Forces between jointed bodies cancel in the sum and gravity has no x part, so the total is
    // the push alone: 30000 x 0.004 = 120 kg m/s.
    for (RigidBody* body : build.Bodies) {
        momentum += body->Mass * body->Velocity().x;
    }
    EXPECT_NEAR(momentum, 30000.0f * 0.004f, 0.5f);
    // The 5 kg head would reach 24 m/s if it took the whole push; the rest goes through the joints
    // into the other bodies.
    EXPECT_GT(build.Bodies[2]->Velocity().x, 10.0f);
    // The finishing move plays under slow motion; a fast limb at the normal 0.02 s step would turn
    // too far in one step for the joints to hold.
    float worstGap = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        worstGap = std::max(worstGap, WorstJointGap());
    }
    EXPECT_LT(worstGap, 0.05f);
    world.SetTimeScale(1.0f);
    // The 240 frames that follow are 4 s, or 200 steps, for the figure to fall and settle before
    // its pose is judged.
    world.SetPhysicsStep(0.02);
    Frames(240);
    EXPECT_LT(WorstJointGap(), 0.02f);
    for (SceneObject* bone : bones) {
        const Vector3 p = bone->GetTransform().WorldPosition();
        EXPECT_GT(p.y, -0.05f) << bone->Name(); // on the floor, not through it
        EXPECT_LT(p.y, 0.6f) << bone->Name();   // lying down
    }

    // Back to the animation: the bodies follow the bones again.
    for (RigidBody* body : build.Bodies) {
        body->IsKinematic = true;
    }
    // Written after the bodies are kinematic again, so no later step moves the hips: at a zero
    // offset they stay exactly at the model's origin, 1 m up. The other bones keep the local pose
    // they fell into.
    bones[0]->GetTransform().LocalPosition = {};
    bones[0]->GetTransform().LocalRotation = {};
    Frames(5);
    EXPECT_EQ(bones[0]->GetTransform().WorldPosition(), (Vector3{0.0f, 1.0f, 0.0f}));
}

} // namespace
} // namespace ringside
