#include "platform/engine/PhysicsWorld.h"

#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace ringside {
namespace {

constexpr float kDefaultSphereRadius = 0.1f; // metres: a body without a collider
constexpr float kMinDimension = 0.001f;      // metres: keeps degenerate sizes out of Bullet
constexpr float kDefaultMargin = 0.04f;      // Bullet's collision margin, metres

// Bullet's contact and pair pools start at 4096 entries each, several megabytes to clear for every
// world; a fight touches a few dozen (two fallen fighters and the bag). Past the pool Bullet takes
// more from the heap, so a busier scene still works.
btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        ++depth;
    }
    return depth;
}

// Everything the Bullet shape is built from; a change rebuilds it.
struct ShapeKey {
    bool HasCollider = false;
    ColliderShape Shape = ColliderShape::Sphere;
    Vector3 Size;
    Vector3 Center;
    Vector3 Scale;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

ShapeKey KeyOf(const SceneObject& object, const Collider* collider) {
    ShapeKey key;
    key.Scale = object.GetTransform().WorldScale();
    if (collider) {
        key.HasCollider = true;
        key.Shape = collider->Shape;
        key.Size = collider->Size;
        key.Center = collider->Center;
    }
    return key;
}

// What a built shape was made from may have changed: its collider was replaced or changed, or a
// scale changed somewhere (any local scale, any parent). Until then the shape's key is not looked at.
struct ShapeMarks {
    const Collider* Shaped = nullptr;
    std::uint32_t Changes = 0;
    std::uint64_t Scales = 0;

    bool Changed(const Collider* collider) const {
        return collider != Shaped || (collider && collider->ShapeChanges() != Changes) ||
               Transform::ScaleChanges() != Scales;
    }
    void Seen(const Collider* collider) {
        Shaped = collider;
        Changes = collider ? collider->ShapeChanges() : 0;
        Scales = Transform::ScaleChanges();
    }
};

// The shape's centre relative to the object's origin, in the object's axes, metres.
Vector3 ScaledCenter(const ShapeKey& key) {
    return Scale(key.Center, key.Scale);
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    if (!key.HasCollider) {
        return std::make_unique<btSphereShape>(kDefaultSphereRadius);
    }
    const Vector3 scale = Abs(key.Scale);
    const Vector3 size = Abs(key.Size);
    switch (key.Shape) {
    case ColliderShape::Box: {
        const Vector3 half = Scale(size, scale) * 0.5f;
        const btVector3 h(std::max(half.x, kMinDimension), std::max(half.y, kMinDimension),
                          std::max(half.z, kMinDimension));
        auto box = std::make_unique<btBoxShape>(h);
        // Bullet keeps the outer extents and rounds the corners by the margin: small limbs need less.
        box->setMargin(std::min(kDefaultMargin, 0.2f * h[h.minAxis()]));
        return box;
    }
    case ColliderShape::Sphere: {
        const float radius = size.x * std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(std::max(radius, kMinDimension));
    }
    case ColliderShape::Capsule: {
        const float radius = std::max(size.x * std::max(scale.x, scale.z), kMinDimension);
        const float height = size.y * scale.y;
        // Bullet's height is the straight part between the two cap centres.
        return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
    }
    }
    return std::make_unique<btSphereShape>(kDefaultSphereRadius);
}

// The body's frame: the object's world placement moved by `offset` (the shape's scaled centre).
btTransform BodyTransform(const SceneObject& object, Vector3 offset) {
    const Transform& t = object.GetTransform();
    const Quaternion rotation = t.WorldRotation();
    const Vector3 position = t.WorldPosition() + rotation.Rotate(offset);
    return btTransform(ToBt(rotation), ToBt(position));
}
btTransform BodyTransform(const SceneObject& object, const ShapeKey& key) {
    return BodyTransform(object, ScaledCenter(key));
}

float MinDimension(const btCollisionShape& shape) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    return extent[extent.minAxis()];
}

// Parts of one ragdoll (same nonzero group) never collide; otherwise Bullet's usual filter.
struct GroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                              (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        if (!collides) {
            return false;
        }
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a->getUserIndex2() == 0 || a->getUserIndex2() != b->getUserIndex2();
    }
};

// Bullet's world, told before each step whether the step is idle: no dynamic body, no constraint
// (they are parked) and no contact. The parts of a step that only move, solve, or put to sleep
// dynamic bodies then have nothing to do and are left out; kinematic bodies still get their
// velocities and every box and the broadphase are brought up to date as always.
class Simulation final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    bool Idle = false;
    bool HasPredictiveContacts() const { return m_predictiveManifolds.size() > 0; }

    // No body is given a motion state, so there is never one to update.
    void synchronizeMotionStates() override {}

    // Whatever enters or leaves, the islands are worked out again at the next step.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        islandsSettled_ = false;
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        islandsSettled_ = false;
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void removeRigidBody(btRigidBody* body) override {
        islandsSettled_ = false;
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }
    void solveConstraints(btContactSolverInfo& info) override {
        if (!Idle) {
            btDiscreteDynamicsWorld::solveConstraints(info);
        }
    }

protected:
    // With no dynamic body every object is its own island of none (tag -1, companion -2, hit
    // fraction 1): once an idle step has stored that, the next idle step would store it again.
    void calculateSimulationIslands() override {
        if (Idle && islandsSettled_) {
            return;
        }
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        islandsSettled_ = Idle;
    }
    void predictUnconstraintMotion(btScalar step) override {
        if (!Idle) {
            btDiscreteDynamicsWorld::predictUnconstraintMotion(step);
        }
    }
    void createPredictiveContacts(btScalar step) override {
        if (!Idle) {
            btDiscreteDynamicsWorld::createPredictiveContacts(step);
        }
    }
    void integrateTransforms(btScalar step) override {
        if (!Idle) {
            btDiscreteDynamicsWorld::integrateTransforms(step);
        }
    }
    // Bullet's own pass with each body's sleep delay (its user pointer, a float of seconds) in place
    // of Bullet's one process-wide delay. Kinematic bodies never deactivate, which leaves nothing for
    // an idle step to do here.
    void updateActivationState(btScalar step) override {
        if (Idle) {
            return;
        }
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->updateDeactivation(step);
            const int state = body->getActivationState();
            const auto* delay = static_cast<const float*>(body->getUserPointer());
            const bool wantsSleep = state != DISABLE_DEACTIVATION &&
                                    (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION ||
                                     body->getDeactivationTime() > (delay ? *delay : gDeactivationTime));
            if (!wantsSleep) {
                if (state != DISABLE_DEACTIVATION) {
                    body->setActivationState(ACTIVE_TAG);
                }
            } else if (body->isStaticOrKinematicObject()) {
                body->setActivationState(ISLAND_SLEEPING);
            } else if (state == ACTIVE_TAG) {
                body->setActivationState(WANTS_DEACTIVATION);
            } else if (state == ISLAND_SLEEPING) {
                body->setAngularVelocity(btVector3(0, 0, 0));
                body->setLinearVelocity(btVector3(0, 0, 0));
            }
        }
    }

private:
    bool islandsSettled_ = false;
};

enum class BodyMode { Kinematic, Dynamic, Fixed };

BodyMode ModeOf(const RigidBody& body) {
    if (body.IsKinematic) {
        return BodyMode::Kinematic;
    }
    return body.Mass > 0.0f ? BodyMode::Dynamic : BodyMode::Fixed;
}

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

Quaternion ArcFromX(Vector3 axis) {
    btVector3 to = ToBt(axis);
    if (to.length2() < 1e-12f) {
        return {};
    }
    to.normalize();
    return FromBt(shortestArcQuat(btVector3(1, 0, 0), to));
}

} // namespace

struct PhysicsWorld::Impl final : ComponentObserver {
    struct Body {
        RigidBody* Component = nullptr;
        Collider* Shaped = nullptr;  // the object's first collider, if any
        std::uint64_t ShapedFor = 0; // the collider count it was looked up at
        int Depth = 0;
        std::uint64_t DepthFor = 0; // the hierarchy version it was counted at
        ShapeKey Key;
        Vector3 Offset;       // ScaledCenter(Key), kept with it: read every step
        bool Unequal = false; // Key holds a NaN, so it never equals itself and rebuilds every step
        ShapeMarks Marks;     // what Key was found from
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btRigidBody> Rigid;
        // The damping, friction and sleep settings last handed to Bullet, which keeps them until told
        // otherwise. SleepDelay is read by the simulation through the body's user pointer.
        bool TuningSet = false;
        float LinearDamping = 0.0f;
        float AngularDamping = 0.0f;
        float RollingFriction = 0.0f;
        float SleepSpeed = 0.0f;
        float SleepSpin = 0.0f;
        float SleepDelay = 0.0f;
        BodyMode Mode = BodyMode::Kinematic;
        float Mass = 0.0f;
        int Group = 0;
        bool InWorld = false;
        bool Configured = false;
        // Dynamic bodies: the local placement written last step; a different one means someone
        // moved the object, and the body jumps there.
        bool Placed = false;
        Vector3 WrittenPosition;
        Quaternion WrittenRotation;
        std::uint64_t Revision = 0; // bumps when the body's own frame (shape centre) moves
        std::uint64_t Order = 0;    // place in Bodies: later discovered, larger
        bool Dead = false;
    };

    struct Obstacle {
        Collider* Component = nullptr;
        bool Dead = false;
        ShapeKey Key;
        ShapeMarks Marks;
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
        Vector3 Position;
        Quaternion Rotation;
        bool InWorld = false;
    };

    // What a built constraint was made from; a change rebuilds it.
    struct JointKey {
        JointType Type = JointType::Ball;
        RigidBody* Connected = nullptr;
        Vector3 Anchor;
        Vector3 Axis;
        float Swing1 = 0, Swing2 = 0, Twist = 0, Lower = 0, Upper = 0;
        bool Limited = false;
        bool CollideConnected = false;
        friend bool operator==(const JointKey&, const JointKey&) = default;
    };

    static JointKey JointKeyOf(const PhysicsJoint& component) {
        JointKey key;
        key.Type = component.Type;
        key.Connected = component.ConnectedBody;
        key.Anchor = component.Anchor;
        key.Axis = component.Axis;
        key.Swing1 = component.SwingLimit1;
        key.Swing2 = component.SwingLimit2;
        key.Twist = component.TwistLimit;
        key.Limited = component.HingeLimited;
        key.Lower = component.LowerLimit;
        key.Upper = component.UpperLimit;
        key.CollideConnected = component.CollideConnected;
        return key;
    }

    struct Joint {
        PhysicsJoint* Component = nullptr;
        bool Dead = false;
        RigidBody* Own = nullptr; // the object's first rigid body
        std::uint64_t OwnFor = 0; // the body count it was looked up at
        JointKey Key;
        Body* A = nullptr;
        Body* B = nullptr; // null: held to the world
        std::uint64_t RevisionA = 0;
        std::uint64_t RevisionB = 0;
        std::unique_ptr<btTypedConstraint> Constraint;
        bool KeySet = false;
        bool InWorld = false;   // in the simulation's constraints (Bullet's, or Parked while parked)
        bool NoCollide = false; // how it was added: the joined bodies do not collide
        // The bodies last found for Own and the connected body, while the body table stays as it was.
        std::uint64_t FoundFor = 0;
        const RigidBody* FoundOwn = nullptr;
        const RigidBody* FoundConnected = nullptr;
        Body* FoundA = nullptr;
        Body* FoundB = nullptr;
    };

    World* Owner;
    btDefaultCollisionConfiguration Configuration{CollisionPools()};
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    GroupFilter Filter;
    Simulation Dynamics{&Dispatcher, &Broadphase, &Solver, &Configuration};

    std::vector<std::unique_ptr<Body>> Bodies; // discovery order, which is the world's creation order
    std::unordered_map<const RigidBody*, Body*> BodyOf;
    std::uint64_t BodyOfVersion = 1; // counts the changes of BodyOf
    std::vector<std::unique_ptr<Obstacle>> Obstacles;
    std::unordered_map<const Collider*, Obstacle*> ObstacleOf;
    std::vector<std::unique_ptr<Joint>> Joints;
    std::unordered_map<const PhysicsJoint*, Joint*> JointOf;
    std::uint64_t Steps = 0;
    std::uint64_t ShapesBuilt = 0;
    std::uint64_t NextOrder = 0;

    // Told by the world as components are added; taken into the simulation at the next step, in
    // creation order.
    std::vector<RigidBody*> NewBodies;
    std::vector<Collider*> NewColliders;
    std::vector<PhysicsJoint*> NewJoints;
    bool AnyDead = false;
    // Count additions, so that cached "first component of the object" lookups know when to look again.
    std::uint64_t BodiesAdded = 1;
    std::uint64_t CollidersAdded = 1;
    // The dynamic bodies in the order WriteBack writes them, kept while no body enters or leaves
    // the simulation or changes mode (DynamicSet counts those changes) and the hierarchy stays.
    std::vector<std::pair<int, Body*>> Moving;
    std::uint64_t DynamicSet = 1;
    // While no dynamic body is in the simulation no constraint can act: Bullet only sorts them each
    // step. They are parked here then, in the order Bullet held them, and handed back in that order
    // when a body turns dynamic, so that Bullet's list is exactly what it would have been.
    bool ConstraintsParked = false;
    std::vector<Joint*> Parked;
    std::uint64_t MovingFor = 0;
    std::uint64_t MovingHierarchy = 0;

    explicit Impl(World& world) : Owner(&world) {
        Dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        Dynamics.getPairCache()->setOverlapFilterCallback(&Filter);
        // Components made before us; from now on the world tells us.
        NewBodies = world.FindComponents<RigidBody>();
        NewColliders = world.FindComponents<Collider>();
        NewJoints = world.FindComponents<PhysicsJoint>();
        world.AddObserver(this);
    }

    void ComponentAdded(Component& component, ComponentKinds kinds) override {
        if ((kinds & KindBit(ComponentKind::RigidBody)) != 0) {
            NewBodies.push_back(static_cast<RigidBody*>(&component));
            ++BodiesAdded;
            // An obstacle whose object gains a rigid body becomes that body's shape.
            for (const auto& other : component.Object().Components()) {
                if ((other->Kinds() & KindBit(ComponentKind::Collider)) == 0) {
                    continue;
                }
                if (auto it = ObstacleOf.find(static_cast<const Collider*>(other.get()));
                    it != ObstacleOf.end()) {
                    it->second->Dead = true;
                    AnyDead = true;
                }
            }
        }
        if ((kinds & KindBit(ComponentKind::Collider)) != 0) {
            NewColliders.push_back(static_cast<Collider*>(&component));
            ++CollidersAdded;
        }
        if ((kinds & KindBit(ComponentKind::PhysicsJoint)) != 0) {
            NewJoints.push_back(static_cast<PhysicsJoint*>(&component));
        }
    }

    void ComponentRemoved(Component& component, ComponentKinds kinds) override {
        if ((kinds & KindBit(ComponentKind::RigidBody)) != 0) {
            auto* body = static_cast<RigidBody*>(&component);
            std::erase(NewBodies, body);
            if (auto it = BodyOf.find(body); it != BodyOf.end()) {
                it->second->Dead = true;
                AnyDead = true;
            }
        }
        if ((kinds & KindBit(ComponentKind::Collider)) != 0) {
            auto* collider = static_cast<Collider*>(&component);
            std::erase(NewColliders, collider);
            if (auto it = ObstacleOf.find(collider); it != ObstacleOf.end()) {
                it->second->Dead = true;
                AnyDead = true;
            }
        }
        if ((kinds & KindBit(ComponentKind::PhysicsJoint)) != 0) {
            auto* joint = static_cast<PhysicsJoint*>(&component);
            std::erase(NewJoints, joint);
            if (auto it = JointOf.find(joint); it != JointOf.end()) {
                it->second->Dead = true;
                AnyDead = true;
            }
        }
    }

    void WorldGone() override { Owner = nullptr; }

    ~Impl() {
        if (Owner) {
            Owner->RemoveObserver(this);
        }
        // Constraints refer to bodies: they go first. Components are never touched here: the World
        // may already be gone.
        for (auto& joint : Joints) {
            RemoveConstraint(*joint);
        }
        for (auto& body : Bodies) {
            if (body->InWorld) {
                Dynamics.removeRigidBody(body->Rigid.get());
            }
        }
        for (auto& obstacle : Obstacles) {
            if (obstacle->InWorld) {
                Dynamics.removeCollisionObject(obstacle->Object.get());
            }
        }
    }

    void Step(double seconds);

    std::unique_ptr<btCollisionShape> Build(const ShapeKey& key) {
        ++ShapesBuilt;
        return MakeShape(key);
    }
    void Purge();
    void Discover();
    void UpdateBody(Body& body);
    void Configure(Body& body, BodyMode mode);
    void SetInWorld(Body& body, bool inWorld);
    void UpdateObstacle(Obstacle& obstacle);
    void UpdateJoint(Joint& joint);
    void BuildConstraint(Joint& joint);
    void RemoveConstraint(Joint& joint);
    void AddToSimulation(Joint& joint, bool noCollide);
    void RemoveFromSimulation(Joint& joint);
    void ParkConstraints(bool park);
    void WriteBack();
};

void PhysicsWorld::Impl::Step(double seconds) {
    if (AnyDead) {
        Purge();
    }
    Discover();
    for (auto& body : Bodies) {
        UpdateBody(*body);
    }
    for (auto& obstacle : Obstacles) {
        UpdateObstacle(*obstacle);
    }
    for (auto& joint : Joints) {
        UpdateJoint(*joint);
    }
    bool anyDynamic = false;
    for (const auto& body : Bodies) {
        if (body->InWorld && body->Mode == BodyMode::Dynamic) {
            anyDynamic = true;
            break;
        }
    }
    ParkConstraints(!anyDynamic);
    Dynamics.Idle = !anyDynamic && Dispatcher.getNumManifolds() == 0 && !Dynamics.HasPredictiveContacts();
    // One step of exactly `seconds`: no substeps, no interpolation.
    Dynamics.stepSimulation(static_cast<btScalar>(seconds), 0);
    ++Steps;
    WriteBack();
}

void PhysicsWorld::Impl::Purge() {
    AnyDead = false;
    // Constraints refer to bodies, so they go before the bodies they hold.
    for (auto& joint : Joints) {
        const bool bodyGone = (joint->A && joint->A->Dead) || (joint->B && joint->B->Dead);
        if (bodyGone || joint->Dead) {
            RemoveConstraint(*joint);
            joint->A = nullptr;
            joint->B = nullptr;
        }
    }
    std::erase_if(Joints, [this](const std::unique_ptr<Joint>& joint) {
        if (joint->Dead) {
            JointOf.erase(joint->Component);
            return true;
        }
        return false;
    });
    std::erase_if(Bodies, [this](const std::unique_ptr<Body>& body) {
        if (!body->Dead) {
            return false;
        }
        SetInWorld(*body, false);
        BodyOf.erase(body->Component);
        ++BodyOfVersion;
        return true;
    });
    std::erase_if(Obstacles, [this](const std::unique_ptr<Obstacle>& obstacle) {
        if (!obstacle->Dead) {
            return false;
        }
        if (obstacle->InWorld) {
            Dynamics.removeCollisionObject(obstacle->Object.get());
        }
        ObstacleOf.erase(obstacle->Component);
        return true;
    });
}

void PhysicsWorld::Impl::Discover() {
    for (RigidBody* component : NewBodies) {
        auto body = std::make_unique<Body>();
        body->Component = component;
        body->Shaped = component->Object().GetComponent<Collider>();
        body->ShapedFor = CollidersAdded;
        body->Key = KeyOf(component->Object(), body->Shaped);
        body->Offset = ScaledCenter(body->Key);
        body->Unequal = !(body->Key == body->Key);
        body->Marks.Seen(body->Shaped);
        body->Shape = Build(body->Key);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->Shape.get(), btVector3(0, 0, 0));
        info.m_startWorldTransform = BodyTransform(component->Object(), body->Offset);
        body->Rigid = std::make_unique<btRigidBody>(info);
        BodyOf[component] = body.get();
        ++BodyOfVersion;
        body->Order = NextOrder++;
        Bodies.push_back(std::move(body));
    }
    NewBodies.clear();
    if (!NewColliders.empty()) {
        // A collider on an object with a rigid body is that body's shape, not an obstacle.
        std::erase_if(NewColliders,
                      [](const Collider* c) { return c->Object().GetComponent<RigidBody>() != nullptr; });
    }
    for (Collider* component : NewColliders) {
        auto obstacle = std::make_unique<Obstacle>();
        obstacle->Component = component;
        obstacle->Key = KeyOf(component->Object(), component);
        obstacle->Marks.Seen(component);
        obstacle->Shape = Build(obstacle->Key);
        obstacle->Object = std::make_unique<btCollisionObject>();
        obstacle->Object->setCollisionShape(obstacle->Shape.get());
        obstacle->Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // As Bullet files a fixed body: never awake itself, so a body asleep on it costs no contacts.
        obstacle->Object->setActivationState(ISLAND_SLEEPING);
        obstacle->Object->setWorldTransform(BodyTransform(component->Object(), obstacle->Key));
        obstacle->Position = component->Object().GetTransform().WorldPosition();
        obstacle->Rotation = component->Object().GetTransform().WorldRotation();
        ObstacleOf[component] = obstacle.get();
        Obstacles.push_back(std::move(obstacle));
    }
    NewColliders.clear();
    for (PhysicsJoint* component : NewJoints) {
        auto joint = std::make_unique<Joint>();
        joint->Component = component;
        JointOf[component] = joint.get();
        Joints.push_back(std::move(joint));
    }
    NewJoints.clear();
}

void PhysicsWorld::Impl::SetInWorld(Body& body, bool inWorld) {
    if (body.InWorld == inWorld) {
        return;
    }
    if (inWorld) {
        // Bullet files the body as static or dynamic when it is added, so mode changes re-add it.
        Dynamics.addRigidBody(body.Rigid.get());
    } else {
        Dynamics.removeRigidBody(body.Rigid.get());
    }
    body.InWorld = inWorld;
    ++DynamicSet;
}

void PhysicsWorld::Impl::Configure(Body& body, BodyMode mode) {
    btRigidBody& rigid = *body.Rigid;
    const RigidBody& component = *body.Component;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (mode == BodyMode::Dynamic) {
        btVector3 inertia(0, 0, 0);
        body.Shape->calculateLocalInertia(component.Mass, inertia);
        rigid.setMassProps(component.Mass, inertia);
        rigid.setCollisionFlags(flags);
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
        // A fast push (a finishing blow) must not carry a limb through the floor in one step.
        const float minDimension = MinDimension(*body.Shape);
        rigid.setCcdMotionThreshold(0.5f * minDimension);
        rigid.setCcdSweptSphereRadius(0.4f * minDimension);
    } else {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        if (mode == BodyMode::Kinematic) {
            rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet derives a kinematic body's velocity only while it is awake.
            rigid.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rigid.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            rigid.forceActivationState(ACTIVE_TAG);
        }
        rigid.setCcdMotionThreshold(0.0f);
    }
    rigid.updateInertiaTensor();
    body.Mode = mode;
    ++DynamicSet;
    body.Placed = false;
}

void PhysicsWorld::Impl::UpdateBody(Body& body) {
    RigidBody& component = *body.Component;
    SceneObject& object = component.Object();
    btRigidBody& rigid = *body.Rigid;

    const bool active = component.IsActive();
    if (body.ShapedFor != CollidersAdded) {
        body.Shaped = object.GetComponent<Collider>();
        body.ShapedFor = CollidersAdded;
    }
    // Unmarked, the key is the one the shape was built from.
    bool rebuild = body.Unequal;
    ShapeKey key = body.Key;
    if (body.Marks.Changed(body.Shaped)) {
        key = KeyOf(object, body.Shaped);
        body.Marks.Seen(body.Shaped);
        rebuild = !(key == body.Key);
    }
    const BodyMode mode = ModeOf(component);
    const bool reconfigure = rebuild || !body.Configured || mode != body.Mode ||
                             component.CollisionGroup != body.Group ||
                             (mode == BodyMode::Dynamic && component.Mass != body.Mass);
    if (reconfigure || !active) {
        SetInWorld(body, false);
    }
    if (rebuild) {
        auto shape = Build(key);
        rigid.setCollisionShape(shape.get());
        body.Shape = std::move(shape);
        body.Key = key;
        body.Offset = ScaledCenter(body.Key);
        body.Unequal = !(body.Key == body.Key);
        ++body.Revision;
    }
    if (reconfigure) {
        const bool fromKinematic = body.Configured && body.Mode == BodyMode::Kinematic;
        Configure(body, mode);
        body.Mass = component.Mass;
        body.Group = component.CollisionGroup;
        rigid.setUserIndex2(component.CollisionGroup);
        body.Configured = true;
        if (fromKinematic && mode == BodyMode::Dynamic) {
            // Let go by the animation, a body keeps the velocity it reports (the animation's, unless
            // set), but not the animation's spin, which nothing shows or resets.
            rigid.setLinearVelocity(ToBt(component.Velocity()));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (mode == BodyMode::Kinematic) {
            // Start from rest where the object is, not with a jump from wherever it was.
            const btTransform placed = BodyTransform(object, body.Offset);
            rigid.setWorldTransform(placed);
            rigid.setInterpolationWorldTransform(placed);
        }
    }
    if (!body.TuningSet || component.LinearDamping != body.LinearDamping ||
        component.AngularDamping != body.AngularDamping ||
        component.RollingFriction != body.RollingFriction || component.SleepSpeed != body.SleepSpeed ||
        component.SleepSpin != body.SleepSpin || component.SleepDelay != body.SleepDelay) {
        rigid.setDamping(std::clamp(component.LinearDamping, 0.0f, 1.0f),
                         std::clamp(component.AngularDamping, 0.0f, 1.0f));
        const float rolling = std::max(component.RollingFriction, 0.0f);
        rigid.setRollingFriction(rolling);
        rigid.setSpinningFriction(rolling);
        rigid.setSleepingThresholds(std::max(component.SleepSpeed, 0.0f),
                                    std::max(component.SleepSpin, 0.0f));
        body.TuningSet = true;
        body.LinearDamping = component.LinearDamping;
        body.AngularDamping = component.AngularDamping;
        body.RollingFriction = component.RollingFriction;
        body.SleepSpeed = component.SleepSpeed;
        body.SleepSpin = component.SleepSpin;
        body.SleepDelay = component.SleepDelay;
        rigid.setUserPointer(&body.SleepDelay);
    }
    SetInWorld(body, active);

    const Vector3 force = component.PendingForce();
    component.ClearPendingForce();
    const bool velocityChanged = component.ConsumeVelocityChange();
    if (!active) {
        return;
    }
    switch (body.Mode) {
    case BodyMode::Kinematic:
        // Only the world placement: Bullet derives the body's velocity from the move since last step.
        rigid.setWorldTransform(BodyTransform(object, body.Offset));
        break;
    case BodyMode::Dynamic: {
        const Transform& t = object.GetTransform();
        if (!body.Placed || !(t.LocalPosition == body.WrittenPosition) ||
            !(t.LocalRotation == body.WrittenRotation)) {
            rigid.setCenterOfMassTransform(BodyTransform(object, body.Offset));
            rigid.activate(true);
        }
        if (!(force == Vector3{})) {
            rigid.applyCentralForce(ToBt(force));
            rigid.activate(true);
        }
        if (velocityChanged) {
            rigid.setLinearVelocity(ToBt(component.Velocity()));
            rigid.activate(true);
        }
        break;
    }
    case BodyMode::Fixed:
        rigid.setCenterOfMassTransform(BodyTransform(object, body.Offset));
        break;
    }
}

void PhysicsWorld::Impl::UpdateObstacle(Obstacle& obstacle) {
    Collider& component = *obstacle.Component;
    SceneObject& object = component.Object();
    const bool active = component.IsActive();
    const bool marked = obstacle.Marks.Changed(&component);
    const ShapeKey key = marked ? KeyOf(object, &component) : obstacle.Key;
    if (marked) {
        obstacle.Marks.Seen(&component);
    }
    const Vector3 position = object.GetTransform().WorldPosition();
    const Quaternion rotation = object.GetTransform().WorldRotation();
    const bool rebuild = !(key == obstacle.Key);
    const bool moved = !(position == obstacle.Position) || !(rotation == obstacle.Rotation);
    if ((rebuild || !active) && obstacle.InWorld) {
        Dynamics.removeCollisionObject(obstacle.Object.get());
        obstacle.InWorld = false;
    }
    if (rebuild) {
        auto shape = Build(key);
        obstacle.Object->setCollisionShape(shape.get());
        obstacle.Shape = std::move(shape);
        obstacle.Key = key;
    }
    if (rebuild || moved) {
        obstacle.Object->setWorldTransform(BodyTransform(object, key));
        obstacle.Position = position;
        obstacle.Rotation = rotation;
        if (obstacle.InWorld) {
            Dynamics.updateSingleAabb(obstacle.Object.get());
        }
    }
    if (active && !obstacle.InWorld) {
        Dynamics.addCollisionObject(obstacle.Object.get(), btBroadphaseProxy::StaticFilter,
                                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        obstacle.InWorld = true;
    }
}

void PhysicsWorld::Impl::RemoveConstraint(Joint& joint) {
    if (joint.InWorld) {
        RemoveFromSimulation(joint);
        joint.InWorld = false;
    }
    joint.Constraint.reset();
}

void PhysicsWorld::Impl::AddToSimulation(Joint& joint, bool noCollide) {
    joint.NoCollide = noCollide;
    if (ConstraintsParked) {
        Parked.push_back(&joint);
    } else {
        Dynamics.addConstraint(joint.Constraint.get(), noCollide);
    }
}

void PhysicsWorld::Impl::RemoveFromSimulation(Joint& joint) {
    if (!ConstraintsParked) {
        Dynamics.removeConstraint(joint.Constraint.get());
        return;
    }
    // As Bullet removes from its list: the last one takes the removed one's place.
    if (auto it = std::find(Parked.begin(), Parked.end(), &joint); it != Parked.end()) {
        *it = Parked.back();
        Parked.pop_back();
    }
}

void PhysicsWorld::Impl::ParkConstraints(bool park) {
    if (park == ConstraintsParked) {
        return;
    }
    if (park) {
        Parked.clear();
        for (int i = 0; i < Dynamics.getNumConstraints(); ++i) {
            const btTypedConstraint* constraint = Dynamics.getConstraint(i);
            for (auto& joint : Joints) {
                if (joint->Constraint.get() == constraint) {
                    Parked.push_back(joint.get());
                    break;
                }
            }
        }
        // From the back: each removal then takes the last one, and nothing else moves.
        while (Dynamics.getNumConstraints() > 0) {
            Dynamics.removeConstraint(Dynamics.getConstraint(Dynamics.getNumConstraints() - 1));
        }
    } else {
        for (Joint* joint : Parked) {
            Dynamics.addConstraint(joint->Constraint.get(), joint->NoCollide);
        }
        Parked.clear();
    }
    ConstraintsParked = park;
}

void PhysicsWorld::Impl::UpdateJoint(Joint& joint) {
    PhysicsJoint& component = *joint.Component;
    const JointKey key = JointKeyOf(component);
    const bool sameKey = joint.KeySet && key == joint.Key;

    if (joint.OwnFor != BodiesAdded) {
        joint.Own = component.Object().GetComponent<RigidBody>();
        joint.OwnFor = BodiesAdded;
    }
    if (joint.FoundFor != BodyOfVersion || joint.FoundOwn != joint.Own ||
        joint.FoundConnected != component.ConnectedBody) {
        auto ownIt = BodyOf.find(joint.Own);
        joint.FoundA = ownIt == BodyOf.end() ? nullptr : ownIt->second;
        joint.FoundB = nullptr;
        if (component.ConnectedBody) {
            // Only a live body found this step counts; a dangling reference is only used as a key.
            auto it = BodyOf.find(component.ConnectedBody);
            joint.FoundB = it == BodyOf.end() ? nullptr : it->second;
        }
        joint.FoundFor = BodyOfVersion;
        joint.FoundOwn = joint.Own;
        joint.FoundConnected = component.ConnectedBody;
    }
    Body* a = joint.FoundA;
    Body* b = joint.FoundB;
    const bool connectedMissing = component.ConnectedBody && (b == nullptr || b == a);
    if (!sameKey && joint.KeySet &&
        (key.Type != joint.Key.Type || key.Connected != joint.Key.Connected ||
         !(key.Anchor == joint.Key.Anchor) || !(key.Axis == joint.Key.Axis))) {
        // A new anchor, axis or partner means a new rest pose, taken from the current one.
        component.ClearCapturedFrames();
    }
    const bool stale = !joint.Constraint || !sameKey || a != joint.A || b != joint.B ||
                       (a && a->Revision != joint.RevisionA) || (b && b->Revision != joint.RevisionB);
    if (stale) {
        RemoveConstraint(joint);
        joint.A = a;
        joint.B = b;
        joint.Key = key;
        joint.KeySet = true;
        if (a && !connectedMissing) {
            BuildConstraint(joint);
        }
    }
    if (!joint.Constraint) {
        return;
    }
    const bool bodiesIn = a->InWorld && (!b || b->InWorld);
    const bool wanted = bodiesIn && component.IsActive();
    if (wanted != joint.InWorld) {
        if (wanted) {
            AddToSimulation(joint, !key.CollideConnected);
        } else {
            RemoveFromSimulation(joint);
        }
        joint.InWorld = wanted;
    }
    // Between two bodies that the animation places, the joint has nothing to do.
    const bool anyDynamic = a->Mode == BodyMode::Dynamic || (b && b->Mode == BodyMode::Dynamic);
    joint.Constraint->setEnabled(anyDynamic);
}

void PhysicsWorld::Impl::BuildConstraint(Joint& joint) {
    PhysicsJoint& component = *joint.Component;
    SceneObject& objectA = joint.A->Component->Object();
    const Transform& ta = objectA.GetTransform();
    if (!component.HasFrames()) {
        PhysicsJoint::Frames frames;
        frames.PositionA = Scale(component.Anchor, joint.A->Key.Scale);
        frames.RotationA = ArcFromX(component.Axis);
        const Quaternion worldRotation = ta.WorldRotation() * frames.RotationA;
        const Vector3 worldPosition = ta.WorldPosition() + ta.WorldRotation().Rotate(frames.PositionA);
        if (joint.B) {
            const Transform& tb = joint.B->Component->Object().GetTransform();
            const Quaternion inverseB = tb.WorldRotation().Inverse();
            frames.PositionB = inverseB.Rotate(worldPosition - tb.WorldPosition());
            frames.RotationB = inverseB * worldRotation;
        } else {
            frames.PositionB = worldPosition;
            frames.RotationB = worldRotation;
        }
        component.SetCapturedFrames(frames);
    }
    const PhysicsJoint::Frames& frames = component.CapturedFrames();
    // Object frames to body frames: bodies sit at their shape's centre.
    btTransform frameA(ToBt(frames.RotationA), ToBt(frames.PositionA - joint.A->Offset));
    btTransform frameB(ToBt(frames.RotationB), ToBt(frames.PositionB));
    if (joint.B) {
        frameB.setOrigin(ToBt(frames.PositionB - joint.B->Offset));
    }
    btRigidBody& ra = *joint.A->Rigid;
    btRigidBody& rb = joint.B ? *joint.B->Rigid : btTypedConstraint::getFixedBody();

    switch (component.Type) {
    case JointType::Ball:
        joint.Constraint =
            std::make_unique<btPoint2PointConstraint>(ra, rb, frameA.getOrigin(), frameB.getOrigin());
        break;
    case JointType::ConeTwist: {
        // Bullet's cone-twist joint lets a limb that lies at the rim of a wide cone spin about its
        // twist axis, and fights the floor's contacts every step, so a fallen body never settled. The
        // six-axis joint holds the same angles (twist about x, the swings about y and z) steadily. Its
        // angles are undefined where the middle one of its three rotations reaches 90 degrees: that
        // one is the twist, which stays far from it (45 at most in our joints) where a shoulder's
        // 80-degree swing would not.
        auto limited = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, frameA, frameB, RO_YXZ);
        limited->setLinearLowerLimit(btVector3(0, 0, 0));
        limited->setLinearUpperLimit(btVector3(0, 0, 0));
        const btVector3 limits(Radians(std::max(component.TwistLimit, 0.0f)),
                               Radians(std::max(component.SwingLimit1, 0.0f)),
                               Radians(std::max(component.SwingLimit2, 0.0f)));
        limited->setAngularLowerLimit(-limits);
        limited->setAngularUpperLimit(limits);
        joint.Constraint = std::move(limited);
        break;
    }
    case JointType::Hinge: {
        // Bullet hinges turn about the frame's z axis; our frames put Axis on x.
        const btQuaternion zToX(btVector3(0, 1, 0), SIMD_HALF_PI);
        frameA.setRotation(frameA.getRotation() * zToX);
        frameB.setRotation(frameB.getRotation() * zToX);
        auto hinge = std::make_unique<btHingeConstraint>(ra, rb, frameA, frameB, false);
        if (component.HingeLimited) {
            hinge->setLimit(Radians(component.LowerLimit), Radians(component.UpperLimit));
        }
        joint.Constraint = std::move(hinge);
        break;
    }
    }
    joint.RevisionA = joint.A->Revision;
    joint.RevisionB = joint.B ? joint.B->Revision : 0;
}

void PhysicsWorld::Impl::WriteBack() {
    // Parents first: writing a parent's placement moves its children, which are written after.
    std::vector<std::pair<int, Body*>>& dynamic = Moving;
    const std::uint64_t hierarchy = (Owner ? Owner->HierarchyVersion() : 0) + 1;
    const bool sorted = MovingFor == DynamicSet && MovingHierarchy == hierarchy;
    if (!sorted) {
        dynamic.clear();
    }
    for (auto& body : Bodies) {
        if (!body->InWorld) {
            continue;
        }
        body->Component->SetSimulatedVelocity(FromBt(body->Rigid->getLinearVelocity()));
        if (!sorted && body->Mode == BodyMode::Dynamic) {
            if (body->DepthFor != hierarchy) {
                body->Depth = Depth(body->Component->Object());
                body->DepthFor = hierarchy;
            }
            dynamic.emplace_back(body->Depth, body.get());
        }
    }
    if (!sorted) {
        // By depth, equal depths in list order (std::sort: a stable sort would allocate a buffer).
        std::sort(dynamic.begin(), dynamic.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second->Order < b.second->Order;
        });
        MovingFor = DynamicSet;
        MovingHierarchy = hierarchy;
    }
    for (auto& [depth, body] : dynamic) {
        Transform& t = body->Component->Object().GetTransform();
        const btTransform& placed = body->Rigid->getWorldTransform();
        const Quaternion rotation = FromBt(placed.getRotation());
        t.SetWorldRotation(rotation);
        t.SetWorldPosition(FromBt(placed.getOrigin()) - rotation.Rotate(body->Offset));
        body->Placed = true;
        body->WrittenPosition = t.LocalPosition;
        body->WrittenRotation = t.LocalRotation;
    }
}

PhysicsWorld::PhysicsWorld(World& world)
    : impl_(std::make_unique<Impl>(world)), alive_(std::make_shared<PhysicsWorld*>(this)) {
    world.AddPhysicsStepper([alive = std::weak_ptr<PhysicsWorld*>(alive_)](double step) {
        if (auto self = alive.lock()) {
            (*self)->Step(step);
        }
    });
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(impl_->Dynamics.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->Dynamics.setGravity(ToBt(gravity));
}

void PhysicsWorld::Step(double seconds) {
    if (seconds > 0.0) {
        impl_->Step(seconds);
    }
}

std::size_t PhysicsWorld::BodyCount() const {
    return static_cast<std::size_t>(impl_->Dynamics.getNumCollisionObjects());
}

std::size_t PhysicsWorld::JointCount() const {
    return impl_->ConstraintsParked ? impl_->Parked.size()
                                    : static_cast<std::size_t>(impl_->Dynamics.getNumConstraints());
}

std::optional<Vector3> PhysicsWorld::SimulatedOrigin(const RigidBody& body) const {
    auto it = impl_->BodyOf.find(&body);
    if (it == impl_->BodyOf.end() || !it->second->InWorld) {
        return std::nullopt;
    }
    const Impl::Body& b = *it->second;
    const btTransform& placed = b.Rigid->getWorldTransform();
    return FromBt(placed.getOrigin()) - FromBt(placed.getRotation()).Rotate(b.Offset);
}

std::size_t PhysicsWorld::AwakeBodies() const {
    std::size_t awake = 0;
    for (const auto& body : impl_->Bodies) {
        if (body->InWorld && body->Mode == BodyMode::Dynamic && body->Rigid->isActive()) {
            ++awake;
        }
    }
    return awake;
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->Steps;
}

std::uint64_t PhysicsWorld::ShapesBuilt() const {
    return impl_->ShapesBuilt;
}

} // namespace ringside
