#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace ringside {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kG = 9.81f;

class PhysicsTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);

    RigidBody* AddBody(const char* name, Vector3 position, bool kinematic, float mass = 1.0f,
                       SceneObject* parent = nullptr) {
        SceneObject* object = world->CreateObject(name, parent);
        object->GetTransform().LocalPosition = position;
        auto* collider = object->AddComponent<Collider>();
        collider->Shape = ColliderShape::Sphere;
        collider->Size = {0.1f, 0.0f, 0.0f};
        auto* body = object->AddComponent<RigidBody>();
        body->IsKinematic = kinematic;
        body->Mass = mass;
        return body;
    }
    // A floor whose top face is at y = 0.
    void AddFloor() {
        SceneObject* floor = world->CreateObject("Floor");
        floor->GetTransform().LocalPosition = {0.0f, -0.5f, 0.0f};
        auto* collider = floor->AddComponent<Collider>();
        collider->Size = {20.0f, 1.0f, 20.0f};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->Tick(kFrame);
        }
    }
    static Vector3 Position(const RigidBody* body) { return body->Object().GetTransform().WorldPosition(); }
};

TEST_F(PhysicsTest, FallingBodyFollowsSemiImplicitEulerExactly) {
    RigidBody* body = AddBody("Ball", {0.0f, 100.0f, 0.0f}, false);
    Frames(60); // 1 s of frames at the default 0.02 s step
    const auto n = static_cast<float>(physics->StepCount());
    ASSERT_EQ(physics->StepCount(), 50u);
    const float dt = 0.02f;
    EXPECT_NEAR(body->Velocity().y, -kG * n * dt, 1e-4f);
    // Velocity first, then position with the new velocity: y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(Position(body).y, 100.0f - kG * dt * dt * n * (n + 1.0f) / 2.0f, 1e-3f);
    EXPECT_EQ(Position(body).x, 0.0f);
}

struct ForceCase {
    double step;
    float mass;
    Vector3 force;
};

TEST_F(PhysicsTest, ForceActsDuringExactlyOneStep) {
    const ForceCase cases[] = {
        {0.02, 2.0f, {100.0f, 0.0f, 0.0f}},
        {0.004, 5.0f, {30000.0f, 30000.0f, 0.0f}}, // a finishing blow to the head under slow motion
        {0.02, 0.5f, {0.0f, 0.0f, -7.0f}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.step);
        World w;
        PhysicsWorld p(w);
        SceneObject* object = w.CreateObject("Head");
        auto* body = object->AddComponent<RigidBody>();
        body->IsKinematic = false;
        body->Mass = c.mass;
        body->AddForce(c.force);
        const float dt = static_cast<float>(c.step);
        p.Step(c.step);
        const Vector3 expected = c.force * (dt / c.mass) + Vector3{0.0f, -kG * dt, 0.0f};
        EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, expected.y, 1e-3f);
        EXPECT_NEAR(body->Velocity().z, expected.z, 1e-3f);
        EXPECT_EQ(body->PendingForce(), Vector3{});
        p.Step(c.step); // cleared: only gravity acts now
        EXPECT_NEAR(body->Velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, expected.y - kG * dt, 1e-3f);
    }
}

TEST_F(PhysicsTest, SlowMotionRunsFiveStepsInSixFramesAndHoldsForcesUntilOne) {
    world->SetTimeScale(0.2f);
    world->SetPhysicsStep(0.02 * 0.2);
    RigidBody* body = AddBody("Head", {0.0f, 50.0f, 0.0f}, false, 4.0f);
    body->AddForce({400.0f, 0.0f, 0.0f});

    std::vector<std::uint64_t> perFrame;
    std::uint64_t before = physics->StepCount();
    world->Tick(kFrame); // 1/300 s of scaled time: less than one step
    perFrame.push_back(physics->StepCount() - before);
    EXPECT_EQ(body->PendingForce(), (Vector3{400.0f, 0.0f, 0.0f}));
    EXPECT_EQ(body->Velocity(), Vector3{});

    before = physics->StepCount();
    world->Tick(kFrame);
    perFrame.push_back(physics->StepCount() - before);
    EXPECT_EQ(body->PendingForce(), Vector3{});
    EXPECT_NEAR(body->Velocity().x, 400.0f * 0.004f / 4.0f, 1e-5f);

    for (int i = 0; i < 10; ++i) {
        before = physics->StepCount();
        world->Tick(kFrame);
        perFrame.push_back(physics->StepCount() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<std::uint64_t>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    Frames(48);
    EXPECT_EQ(physics->StepCount(), 50u); // 60 frames = 0.2 s scaled = 50 steps of 0.004 s
    EXPECT_NEAR(body->Velocity().x, 0.4f, 1e-5f);
}

TEST_F(PhysicsTest, SetVelocityTakesEffectAtOnce) {
    world->SetPhysicsStep(kFrame);
    RigidBody* body = AddBody("Ball", {0.0f, 10.0f, 0.0f}, false);
    Frames(5);
    body->SetVelocity({3.0f, 2.0f, 0.0f});
    EXPECT_EQ(body->Velocity(), (Vector3{3.0f, 2.0f, 0.0f}));
    const Vector3 start = Position(body);
    Frames(1);
    const float dt = static_cast<float>(kFrame);
    EXPECT_NEAR(body->Velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().y, 2.0f - kG * dt, 1e-5f);
    EXPECT_NEAR(Position(body).x - start.x, 3.0f * dt, 1e-5f);
    EXPECT_NEAR(Position(body).y - start.y, (2.0f - kG * dt) * dt, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
    world->SetPhysicsStep(kFrame);
    physics->SetGravity({});
    SceneObject* rig = world->CreateObject("Rig");
    RigidBody* glove = AddBody("Glove", {-1.0f, 0.0f, 0.0f}, true, 1.0f, rig);
    RigidBody* ball = AddBody("Ball", {0.0f, 0.0f, 0.0f}, false);
    Frames(1);
    // The animation moves the parent 0.05 m a frame toward the ball: 3 m/s.
    for (int i = 0; i < 30; ++i) {
        rig->GetTransform().LocalPosition += Vector3{0.05f, 0.0f, 0.0f};
        Frames(1);
        EXPECT_NEAR(Position(glove).x, -1.0f + 0.05f * static_cast<float>(i + 1), 1e-5f);
    }
    EXPECT_NEAR(glove->Velocity().x, 3.0f, 1e-3f);
    EXPECT_EQ(glove->Object().GetTransform().LocalPosition, (Vector3{-1.0f, 0.0f, 0.0f})); // never written
    EXPECT_GT(ball->Velocity().x, 2.0f);
    EXPECT_GT(Position(ball).x, 0.2f);
}

TEST_F(PhysicsTest, DynamicBodyRestsOnAStaticCollider) {
    AddFloor();
    RigidBody* ball = AddBody("Ball", {0.0f, 2.0f, 0.0f}, false);
    Frames(180);
    EXPECT_NEAR(Position(ball).y, 0.1f, 0.01f);
    EXPECT_NEAR(ball->Velocity().y, 0.0f, 0.05f);
}

// A body at rest sleeps after its own delay (Bullet's process-wide one is 2 s), holds still, and a
// push wakes it; a delay it has not yet spent at rest keeps it awake.
TEST_F(PhysicsTest, ABodyAtRestSleepsAfterItsDelayAndAPushWakesIt) {
    AddFloor();
    RigidBody* ball = AddBody("Ball", {0.0f, 0.1f, 0.0f}, false);
    ball->SleepDelay = 0.5f;
    RigidBody* slow = AddBody("Slow", {2.0f, 0.1f, 0.0f}, false);
    slow->SleepDelay = 5.0f;
    Frames(48); // 0.8 s
    EXPECT_EQ(physics->AwakeBodies(), 1u);
    const Vector3 asleep = Position(ball);
    Frames(30);
    EXPECT_EQ(Position(ball).x, asleep.x);
    EXPECT_EQ(Position(ball).y, asleep.y);
    ball->AddForce({200.0f, 0.0f, 0.0f});
    Frames(6);
    EXPECT_EQ(physics->AwakeBodies(), 2u);
    EXPECT_GT(Position(ball).x, asleep.x + 0.01f);
}

TEST_F(PhysicsTest, SwitchingKinematicAndDynamicAtRunTime) {
    world->SetPhysicsStep(kFrame);
    RigidBody* body = AddBody("Hand", {0.0f, 5.0f, 0.0f}, true);
    Frames(10);
    EXPECT_EQ(Position(body), (Vector3{0.0f, 5.0f, 0.0f})); // kinematic: gravity does nothing

    // Let go where the animation last put it, from rest.
    body->Object().GetTransform().LocalPosition = {1.0f, 4.0f, 0.0f};
    body->IsKinematic = false;
    body->SetVelocity({});
    Frames(10);
    const float dt = static_cast<float>(kFrame);
    EXPECT_NEAR(body->Velocity().y, -kG * dt * 10.0f, 1e-4f);
    EXPECT_NEAR(Position(body).x, 1.0f, 1e-6f);
    EXPECT_LT(Position(body).y, 4.0f);

    // Taken back: it stays where it is put, and the physics stops writing the transform.
    body->IsKinematic = true;
    body->Object().GetTransform().LocalPosition = {2.0f, 3.0f, 0.0f};
    Frames(10);
    EXPECT_EQ(Position(body), (Vector3{2.0f, 3.0f, 0.0f}));
    EXPECT_NEAR(body->Velocity().Length(), 0.0f, 1e-5f);

    // Someone moving a dynamic body's object makes it jump there.
    body->IsKinematic = false;
    Frames(3);
    body->Object().GetTransform().LocalPosition = {-4.0f, 9.0f, 0.0f};
    Frames(1);
    EXPECT_NEAR(Position(body).x, -4.0f, 1e-5f);
    EXPECT_GT(Position(body).y, 8.9f);
}

TEST_F(PhysicsTest, DestroyedOrHiddenComponentsLeaveNoBulletObjects) {
    AddFloor();
    RigidBody* a = AddBody("A", {0.0f, 2.0f, 0.0f}, false);
    RigidBody* b = AddBody("B", {0.0f, 3.0f, 0.0f}, false);
    RigidBody* c = AddBody("C", {5.0f, 3.0f, 0.0f}, false);
    auto* joint = b->Object().AddComponent<PhysicsJoint>();
    joint->ConnectedBody = a;
    Frames(2);
    EXPECT_EQ(physics->BodyCount(), 4u);
    EXPECT_EQ(physics->JointCount(), 1u);

    c->Object().SetShown(false);
    Frames(2);
    EXPECT_EQ(physics->BodyCount(), 3u);
    c->Object().SetShown(true);
    Frames(2);
    EXPECT_EQ(physics->BodyCount(), 4u);

    // Destroying the joint's connected body takes the joint with it.
    world->Destroy(&a->Object());
    Frames(2);
    EXPECT_EQ(physics->BodyCount(), 3u);
    EXPECT_EQ(physics->JointCount(), 0u);

    world->Clear();
    Frames(2);
    EXPECT_EQ(physics->BodyCount(), 0u);
    EXPECT_EQ(physics->JointCount(), 0u);

    // Either side may go first.
    AddBody("D", {}, false);
    Frames(1);
    physics.reset();
    Frames(1);
    physics = std::make_unique<PhysicsWorld>(*world);
    Frames(2);
    world.reset();
    EXPECT_EQ(physics->BodyCount(), 1u);
}

// A joint holds whichever body it is connected to now: handed from one held body to another, the
// hanging ball follows the new one as it is carried away and no longer the old one.
TEST_F(PhysicsTest, JointFollowsTheBodyItIsConnectedToNow) {
    RigidBody* first = AddBody("First", {0.0f, 3.0f, 0.0f}, true);
    RigidBody* second = AddBody("Second", {0.5f, 3.0f, 0.0f}, true);
    RigidBody* ball = AddBody("Ball", {0.25f, 2.5f, 0.0f}, false);
    auto* joint = ball->Object().AddComponent<PhysicsJoint>();
    joint->ConnectedBody = first;
    Frames(30);
    first->Object().GetTransform().LocalPosition = Vector3{-1.0f, 3.0f, 0.0f};
    Frames(60);
    const float withFirst = Position(ball).x;
    EXPECT_LT(withFirst, -0.5f) << "carried along by the first body";

    joint->ConnectedBody = second;
    Frames(2);
    second->Object().GetTransform().LocalPosition = Vector3{2.0f, 3.0f, 0.0f};
    Frames(60);
    // The second body moved 1.5 m and the ball with it, keeping where it hung when it was handed over.
    EXPECT_NEAR(Position(ball).x, withFirst + 1.5f, 0.05f) << "carried along by the second body";
    EXPECT_EQ(physics->JointCount(), 1u);
}

// The physics world is told of its components: no step searches the scene, also not the step that
// takes a new body, obstacle or joint into the simulation.
TEST_F(PhysicsTest, StepsMakeNoComponentScans) {
    AddFloor();
    RigidBody* a = AddBody("A", {0.0f, 2.0f, 0.0f}, false);
    RigidBody* b = AddBody("B", {0.0f, 3.0f, 0.0f}, false);
    b->Object().AddComponent<PhysicsJoint>()->ConnectedBody = a;
    const std::uint64_t scans = world->ComponentScans();
    Frames(3);
    RigidBody* c = AddBody("C", {5.0f, 3.0f, 0.0f}, false);
    c->Object().AddComponent<PhysicsJoint>()->ConnectedBody = b;
    Frames(3);
    world->Destroy(&a->Object());
    Frames(3);
    EXPECT_EQ(world->ComponentScans(), scans);
    EXPECT_EQ(physics->StepCount(), 7u);
    EXPECT_EQ(physics->BodyCount(), 3u);
    EXPECT_EQ(physics->JointCount(), 1u);
}

// Shapes are rebuilt when a collider or a scale is changed, and only then: a ball resting on the
// floor rises with its new radius, and the ball nobody touched keeps its shape.
TEST_F(PhysicsTest, ChangedShapesAreRebuiltAndUnchangedOnesAreNot) {
    AddFloor();
    RigidBody* grown = AddBody("Grown", {0.0f, 0.5f, 0.0f}, false);
    RigidBody* kept = AddBody("Kept", {3.0f, 0.5f, 0.0f}, false);
    Frames(120);
    const std::uint64_t built = physics->ShapesBuilt();
    EXPECT_EQ(built, 3u); // floor and two balls
    EXPECT_NEAR(Position(grown).y, 0.1f, 0.01f);

    // Writing the values it already has changes nothing.
    auto* collider = grown->GetComponent<Collider>();
    collider->Size = Vector3{0.1f, 0.0f, 0.0f};
    collider->Shape = ColliderShape::Sphere;
    Frames(30);
    EXPECT_EQ(physics->ShapesBuilt(), built);

    collider->Size = Vector3{0.3f, 0.0f, 0.0f};
    Frames(120);
    EXPECT_EQ(physics->ShapesBuilt(), built + 1);
    EXPECT_NEAR(Position(grown).y, 0.3f, 0.01f);
    EXPECT_NEAR(Position(kept).y, 0.1f, 0.01f);

    // A scale above the body counts too: the ball on a parent scaled by 2 is twice as large.
    SceneObject* stage = world->CreateObject("Stage");
    kept->Object().SetParent(stage);
    Frames(30);
    EXPECT_EQ(physics->ShapesBuilt(), built + 1); // a new parent with scale 1: the same shape
    stage->GetTransform().LocalScale = Vector3{2.0f, 2.0f, 2.0f};
    Frames(120);
    EXPECT_EQ(physics->ShapesBuilt(), built + 2);
    EXPECT_NEAR(Position(kept).y, 0.2f, 0.01f);
    EXPECT_NEAR(Position(grown).y, 0.3f, 0.01f);
}

// A step keeps what it found in the last one (a shape's offset, the damping, the order in which
// moved bodies are written back) only while it still holds: each change below is seen at once.
TEST_F(PhysicsTest, ChangesBetweenStepsAreSeenByTheNextStep) {
    AddFloor();
    // A box resting on the floor; its shape moved 0.3 m up the object leaves the object 0.3 m lower.
    RigidBody* box = AddBody("Box", {0.0f, 0.1f, 0.0f}, false);
    auto* shape = box->GetComponent<Collider>();
    shape->Shape = ColliderShape::Box;
    shape->Size = Vector3{0.2f, 0.2f, 0.2f};
    Frames(60);
    EXPECT_NEAR(Position(box).y, 0.1f, 0.01f);
    shape->Center = Vector3{0.0f, 0.3f, 0.0f};
    Frames(60);
    EXPECT_NEAR(Position(box).y, -0.2f, 0.01f);
    ASSERT_TRUE(physics->SimulatedOrigin(*box).has_value());
    EXPECT_NEAR(physics->SimulatedOrigin(*box)->y, -0.2f, 1e-5f);

    // Without gravity a pushed ball keeps its speed until it is given damping, and again after.
    physics->SetGravity({});
    RigidBody* ball = AddBody("Ball", {0.0f, 5.0f, 0.0f}, false);
    ball->SetVelocity({1.0f, 0.0f, 0.0f});
    Frames(10);
    EXPECT_FLOAT_EQ(ball->Velocity().x, 1.0f);
    ball->LinearDamping = 0.5f;
    Frames(10);
    const float damped = ball->Velocity().x;
    EXPECT_LT(damped, 0.95f);
    ball->LinearDamping = 0.0f;
    Frames(10);
    EXPECT_FLOAT_EQ(ball->Velocity().x, damped);

    // A moving body made the parent of one made before it is written back first, so the child's
    // object stays where the simulation holds it.
    RigidBody* child = AddBody("Child", {2.0f, 5.0f, 0.0f}, false);
    RigidBody* parent = AddBody("Parent", {4.0f, 5.0f, 0.0f}, false);
    parent->SetVelocity({3.0f, 0.0f, 0.0f});
    Frames(5);
    child->Object().SetParent(&parent->Object());
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        ASSERT_TRUE(physics->SimulatedOrigin(*child).has_value());
        const Vector3 held = *physics->SimulatedOrigin(*child);
        EXPECT_NEAR(Position(child).x, held.x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(Position(child).y, held.y, 1e-4f) << "frame " << frame;
    }
}

// While every body follows its animation the joints have nothing to do; joints made, hidden, shown
// and destroyed meanwhile are all as they should be once the bodies are let go.
TEST_F(PhysicsTest, JointsChangedWhileEveryBodyIsKinematicActOnceTheBodiesAreLetGo) {
    RigidBody* top = AddBody("Top", {0.0f, 3.0f, 0.0f}, true);
    RigidBody* middle = AddBody("Middle", {0.0f, 2.5f, 0.0f}, true);
    RigidBody* bottom = AddBody("Bottom", {0.0f, 2.0f, 0.0f}, true);
    RigidBody* side = AddBody("Side", {1.0f, 3.0f, 0.0f}, true);
    RigidBody* gone = AddBody("Gone", {-1.0f, 3.0f, 0.0f}, true);
    middle->Object().AddComponent<PhysicsJoint>()->ConnectedBody = top;
    gone->Object().AddComponent<PhysicsJoint>()->ConnectedBody = top;
    side->Object().AddComponent<PhysicsJoint>()->ConnectedBody = top;
    Frames(5);
    bottom->Object().AddComponent<PhysicsJoint>()->ConnectedBody = middle;
    side->Object().SetShown(false);
    Frames(5);
    EXPECT_EQ(physics->JointCount(), 3u);
    world->Destroy(&gone->Object());
    side->Object().SetShown(true);
    Frames(5);
    EXPECT_EQ(physics->JointCount(), 3u);

    // The top stays where the animation holds it; the rest hang from it instead of falling.
    for (RigidBody* body : {middle, bottom, side}) {
        body->IsKinematic = false;
    }
    Frames(60);
    EXPECT_EQ(physics->JointCount(), 3u);
    EXPECT_NEAR((Position(middle) - Position(top)).Length(), 0.5f, 0.02f);
    EXPECT_NEAR((Position(bottom) - Position(middle)).Length(), 0.5f, 0.02f);
    EXPECT_NEAR((Position(side) - Position(top)).Length(), 1.0f, 0.02f);
}

TEST_F(PhysicsTest, JointedBodiesStayConnected) {
    const JointType types[] = {JointType::Ball, JointType::ConeTwist, JointType::Hinge};
    for (JointType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        World w;
        PhysicsWorld p(w);
        // A bag hung from a fixed point 1 m above its centre, with a weight hung from its bottom end.
        SceneObject* bag = w.CreateObject("Bag");
        bag->GetTransform().LocalPosition = {0.0f, 2.0f, 0.0f};
        auto* bagShape = bag->AddComponent<Collider>();
        bagShape->Shape = ColliderShape::Capsule;
        bagShape->Size = {0.2f, 1.0f, 0.0f};
        auto* bagBody = bag->AddComponent<RigidBody>();
        bagBody->IsKinematic = false;
        bagBody->Mass = 30.0f;
        auto* hook = bag->AddComponent<PhysicsJoint>();
        hook->Type = type;
        hook->Anchor = {0.0f, 1.0f, 0.0f};
        hook->Axis = {0.0f, 0.0f, 1.0f};

        SceneObject* weight = w.CreateObject("Weight");
        weight->GetTransform().LocalPosition = {0.0f, 1.25f, 0.0f};
        auto* weightShape = weight->AddComponent<Collider>();
        weightShape->Shape = ColliderShape::Capsule;
        weightShape->Size = {0.1f, 0.5f, 0.0f};
        weightShape->Center = {0.0f, -0.05f, 0.0f}; // the body's frame is not the object's
        auto* weightBody = weight->AddComponent<RigidBody>();
        weightBody->IsKinematic = false;
        weightBody->Mass = 5.0f;
        auto* link = weight->AddComponent<PhysicsJoint>();
        link->Type = type;
        link->ConnectedBody = bagBody;
        link->Anchor = {0.0f, 0.25f, 0.0f};
        link->Axis = {0.0f, 0.0f, 1.0f};
        link->HingeLimited = true;
        link->LowerLimit = -30.0f;
        link->UpperLimit = 30.0f;

        float worstHook = 0.0f;
        float worstLink = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            if (frame % 40 == 0) {
                bagBody->AddForce({5000.0f, 0.0f, 0.0f}); // a blow: 3.3 m/s
            }
            w.Tick(kFrame);
            const Transform& tb = bag->GetTransform();
            const Transform& tw = weight->GetTransform();
            const Vector3 hookPoint = tb.WorldPosition() + tb.WorldRotation().Rotate({0.0f, 1.0f, 0.0f});
            const Vector3 bagLinkPoint = tb.WorldPosition() + tb.WorldRotation().Rotate({0.0f, -0.5f, 0.0f});
            const Vector3 weightLinkPoint =
                tw.WorldPosition() + tw.WorldRotation().Rotate({0.0f, 0.25f, 0.0f});
            worstHook = std::max(worstHook, (hookPoint - Vector3{0.0f, 3.0f, 0.0f}).Length());
            worstLink = std::max(worstLink, (bagLinkPoint - weightLinkPoint).Length());
        }
        EXPECT_GT(bagBody->Velocity().Length() + std::fabs(bag->GetTransform().WorldPosition().x), 0.01f);
        EXPECT_LT(worstHook, 0.05f);
        EXPECT_LT(worstLink, 0.05f);
        EXPECT_EQ(p.JointCount(), 2u);
        if (type == JointType::Hinge) {
            // A hinge about z keeps the bag in the x-y plane.
            EXPECT_NEAR(bag->GetTransform().WorldPosition().z, 0.0f, 1e-3f);
        }
    }
}

std::uint64_t RunScene() {
    World w;
    PhysicsWorld p(w);
    SceneObject* floor = w.CreateObject("Floor");
    floor->GetTransform().LocalPosition = {0.0f, -0.5f, 0.0f};
    floor->AddComponent<Collider>()->Size = {20.0f, 1.0f, 20.0f};
    std::vector<RigidBody*> bodies;
    RigidBody* previous = nullptr;
    for (int i = 0; i < 6; ++i) {
        SceneObject* o = w.CreateObject("Link");
        o->GetTransform().LocalPosition = {0.3f * static_cast<float>(i), 1.0f + 0.1f * static_cast<float>(i),
                                           0.0f};
        o->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
        auto* shape = o->AddComponent<Collider>();
        shape->Shape = i % 2 == 0 ? ColliderShape::Box : ColliderShape::Capsule;
        shape->Size = {0.1f, 0.3f, 0.1f};
        auto* body = o->AddComponent<RigidBody>();
        body->IsKinematic = false;
        body->Mass = 1.0f + static_cast<float>(i);
        if (previous) {
            auto* joint = o->AddComponent<PhysicsJoint>();
            joint->Type = JointType::ConeTwist;
            joint->ConnectedBody = previous;
            joint->Anchor = {-0.15f, 0.0f, 0.0f};
        }
        previous = body;
        bodies.push_back(body);
    }
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 30) {
            bodies.back()->AddForce({3000.0f, 3000.0f, 0.0f});
        }
        if (frame == 100) {
            w.SetTimeScale(0.2f);
            w.SetPhysicsStep(0.004);
        }
        w.Tick(kFrame);
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (RigidBody* body : bodies) {
        const Vector3 position = body->Object().GetTransform().WorldPosition();
        const Quaternion rotation = body->Object().GetTransform().WorldRotation();
        for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}) {
            hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
        }
    }
    return hash;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsEndInTheSameState) {
    EXPECT_EQ(RunScene(), RunScene());
}

} // namespace
} // namespace ringside
