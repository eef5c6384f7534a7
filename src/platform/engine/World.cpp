#include "platform/engine/World.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/FrameTap.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/Log.h"
#include "platform/engine/PhysicsJoint.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TextLabel.h"

#include <algorithm>

namespace ringside {
namespace {
World* current = nullptr;
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
constexpr int kMaxPhysicsStepsPerFrame = 8;
constexpr ComponentKinds kPhysicsKinds = KindBit(ComponentKind::RigidBody) |
                                         KindBit(ComponentKind::Collider) |
                                         KindBit(ComponentKind::PhysicsJoint);

// Found once per component, when it is added; every component starts out with a frame hook.
ComponentKinds KindsOf(Component* c) {
    ComponentKinds kinds = KindBit(ComponentKind::FrameHook);
    const auto mark = [&kinds](bool is, ComponentKind kind) {
        if (is) {
            kinds |= KindBit(kind);
        }
    };
    mark(dynamic_cast<Animator*>(c) != nullptr, ComponentKind::Animator);
    mark(dynamic_cast<Renderer*>(c) != nullptr, ComponentKind::Renderer);
    mark(dynamic_cast<Canvas*>(c) != nullptr, ComponentKind::Canvas);
    mark(dynamic_cast<InputSurface*>(c) != nullptr, ComponentKind::InputSurface);
    mark(dynamic_cast<RigidBody*>(c) != nullptr, ComponentKind::RigidBody);
    mark(dynamic_cast<Collider*>(c) != nullptr, ComponentKind::Collider);
    mark(dynamic_cast<PhysicsJoint*>(c) != nullptr, ComponentKind::PhysicsJoint);
    mark(dynamic_cast<TextLabel*>(c) != nullptr, ComponentKind::TextLabel);
    return kinds;
}
} // namespace

namespace {
// Room for n, grown by doubling: the scratch lists of the destruction and activity steps are sized
// when objects are made, so a frame that only destroys or hides allocates nothing.
template <typename T> void KeepRoom(std::vector<T>& list, std::size_t n) {
    if (list.capacity() < n) {
        list.reserve(std::max(n, 2 * list.capacity()));
    }
}
constexpr std::size_t kPostedRoom = 16;
} // namespace

World::World() {
    current = this;
    posted_.reserve(kPostedRoom);
    delivering_.reserve(kPostedRoom);
}

World::~World() {
    Clear();
    for (ComponentObserver* observer : observers_) {
        observer->WorldGone();
    }
    observers_.clear();
    if (current == this) {
        current = nullptr;
    }
}

World& World::Current() {
    return *current;
}
bool World::HasCurrent() {
    return current != nullptr;
}

void World::SetScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

void World::Tick(double realSeconds) {
    // 1. Frame time.
    clock_.Frame += 1;
    if (tap_) {
        realSeconds = tap_->OnFrameStep(*this, realSeconds);
    }
    clock_.UnscaledDelta = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    clock_.Delta = clock_.UnscaledDelta * static_cast<double>(timeScale_);
    clock_.Time += clock_.Delta;
    clock_.UnscaledTime += clock_.UnscaledDelta;

    RunStartHooks();       // 2
    input_.Deliver(*this); // 3
    DeliverPosted();
    RunFrameHooks();   // 4
    tweens_.Step();    // 5
    sequences_.Step(); // 6
    RunAnimators();    // 7
    RunPhysics();      // 8
    DestroyMarked();   // 9
    if (sceneRequested_) {
        ChangeScene();
    }
    if (presenter_) {
        presenter_->Present(*this);
    } else {
        ImmediateLayer::DrawHeadless(); // no window: queues are still drained
    }
    FrameEnded.Raise(); // 10
}

SceneObject* World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->creationIndex_ = nextCreationIndex_++;
    raw->template_ = isTemplate || (parent && parent->template_);
    ++visibilityVersion_;
    objects_.push_back(std::move(object));
    KeepRoom(doomedScratch_, objects_.size());
    if (parent) {
        raw->parent_ = parent;
        parent->AddChild(raw);
    }
    return raw;
}

bool World::ClassIs(Component& component, const std::type_info& target, bool (*check)(Component*)) const {
    const auto key = std::make_pair(&typeid(component), &target);
    auto known = classIs_.find(key);
    if (known == classIs_.end()) {
        known = classIs_.emplace(key, check(&component)).first;
    }
    return known->second;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, false);
}

SceneObject* World::CreateTemplate(std::string name, SceneObject* parent) {
    return NewObject(std::move(name), parent, true);
}

void World::RegisterComponent(Component* component) {
    component->creationIndex_ = nextCreationIndex_++;
    components_.push_back(component);
    KeepRoom(dyingScratch_, components_.size());
    KeepRoom(activityScratch_, components_.size());
    // The lists a component joins follow from its class alone: look them up once per class.
    const std::type_info& type = typeid(*component);
    auto known = kindsByClass_.find(&type);
    if (known == kindsByClass_.end()) {
        known = kindsByClass_.emplace(&type, KindsOf(component)).first;
    }
    component->kinds_ = known->second;
    if ((component->kinds_ & KindBit(ComponentKind::InputSurface)) != 0) {
        component->LifetimeToken(); // a press holds the pressed surface's token: made now, not then
    }
    if ((component->kinds_ & kPhysicsKinds) != 0) {
        for (ComponentObserver* observer : observers_) {
            observer->ComponentAdded(*component, component->kinds_);
        }
    }
    if (building_) {
        pendingCreation_.push_back(component);
    } else {
        RunCreation(component);
    }
}

void World::RunCreation(Component* component) {
    if (component->created_ || component->destroyed_) {
        return;
    }
    component->created_ = true;
    component->OnCreate();
    if (!component->destroyed_ && component->IsActive() && !component->activeNow_) {
        SetActiveNow(component, true);
        component->OnEnable();
    }
}

void World::SetActiveNow(Component* c, bool active) {
    c->activeNow_ = active;
    for (std::size_t k = 0; k < kComponentKindCount; ++k) {
        if ((c->kinds_ & (1u << k)) == 0) {
            continue;
        }
        if (active) {
            lists_[k].Add(c, c->creationIndex_);
        } else {
            lists_[k].Remove(c->creationIndex_);
        }
    }
    if (active && !c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.Add(c, c->creationIndex_);
    } else if (!active && c->startQueued_) {
        c->startQueued_ = false;
        startQueue_.Remove(c->creationIndex_);
    }
}

void World::UpdateActivity(SceneObject* root) {
    // Hooks run below may change activity again (nested calls): each call collects on its own, into
    // scratch space taken from the shared buffer's end.
    const std::size_t begin = activityScratch_.size();
    root->CollectVisible([this](Component* c) { activityScratch_.push_back(c); }, true);
    const std::size_t end = activityScratch_.size();
    for (std::size_t i = begin; i < end; ++i) {
        Component* c = activityScratch_[i];
        if (!c->created_ || c->destroyed_) {
            continue;
        }
        const bool active = c->IsActive();
        if (active == c->activeNow_) {
            continue;
        }
        SetActiveNow(c, active);
        if (active) {
            c->OnEnable();
        } else {
            c->OnDisable();
        }
    }
    activityScratch_.resize(begin);
}

void World::RunStartHooks() {
    // Creation order. A start hook may create or activate components: those created after the one
    // being started start in this same pass, earlier ones at the next frame.
    startQueue_.Walk(UINT64_MAX, [this](Component* c) {
        if (!c->started_ && c->created_ && c->IsActive()) {
            c->startQueued_ = false;
            startQueue_.Remove(c->creationIndex_);
            c->started_ = true;
            c->OnStart();
        } else if (c->started_ || !c->activeNow_) {
            c->startQueued_ = false;
            startQueue_.Remove(c->creationIndex_);
        }
    });
}

void World::RunFrameHooks() {
    // Components created during this step get their first frame hook next frame.
    ComponentList& hooks = List(ComponentKind::FrameHook);
    hooks.Walk(nextCreationIndex_, [&hooks](Component* c) {
        if (c->started_ && c->IsActive()) {
            c->OnFrame();
            if (c->noFrameHook_ && (c->kinds_ & KindBit(ComponentKind::FrameHook)) != 0) {
                c->kinds_ &= static_cast<ComponentKinds>(~KindBit(ComponentKind::FrameHook));
                hooks.Remove(c->creationIndex_);
            }
        }
    });
}

void World::RunAnimators() {
    // Animators created while others advance start next frame.
    List(ComponentKind::Animator).Walk(nextCreationIndex_, [this](Component* c) {
        auto* animator = static_cast<Animator*>(c);
        if (animator->IsActive()) {
            animator->Advance(clock_.Delta * static_cast<double>(animator->Speed));
        }
    });
}

void World::AddObserver(ComponentObserver* observer) {
    observers_.push_back(observer);
}

void World::RemoveObserver(ComponentObserver* observer) {
    std::erase(observers_, observer);
}

void World::RunPhysics() {
    if (physicsSteppers_.empty() || physicsStep_ <= 0.0) {
        physicsAccumulator_ = 0.0;
        return;
    }
    physicsAccumulator_ += clock_.Delta;
    int steps = 0;
    while (physicsAccumulator_ >= physicsStep_ - kTimeEpsilon) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0; // a slow frame drops the time it could not simulate
            break;
        }
        ++physicsSteps_;
        for (auto& stepper : physicsSteppers_) {
            stepper(physicsStep_);
        }
        physicsAccumulator_ -= physicsStep_;
        ++steps;
    }
    if (physicsAccumulator_ < 0.0) {
        physicsAccumulator_ = 0.0;
    }
}

void World::Destroy(SceneObject* object) {
    if (!object || object->markedForDestruction_) {
        return;
    }
    MarkSubtree(object);
    destructionPending_ = true;
}

void World::MarkSubtree(SceneObject* object) {
    object->markedForDestruction_ = true;
    for (SceneObject* child : object->children_) {
        MarkSubtree(child);
    }
}

void World::KeepAcrossLoads(SceneObject* object) {
    if (object) {
        object->Root()->kept_ = true;
    }
}

void World::DestroyMarked() {
    // Destroy hooks may mark more objects; repeat until none is left.
    while (destructionPending_) {
        destructionPending_ = false;
        // Reused between frames (a destroy hook that destroys more starts with a fresh list).
        std::vector<SceneObject*> doomed;
        doomed.swap(doomedScratch_);
        doomed.clear();
        for (const auto& o : objects_) {
            if (o->markedForDestruction_) {
                doomed.push_back(o.get());
            }
        }
        DestroyObjects(doomed);
        doomed.clear();
        doomedScratch_.swap(doomed);
    }
}

void World::DestroyObjects(const std::vector<SceneObject*>& doomed) {
    if (doomed.empty()) {
        return;
    }
    for (SceneObject* o : doomed) {
        o->dying_ = true;
    }
    std::vector<Component*> dying;
    dying.swap(dyingScratch_);
    dying.clear();
    for (SceneObject* o : doomed) {
        for (const auto& c : o->components_) {
            dying.push_back(c.get());
        }
    }
    // Reverse creation order: later components may depend on earlier ones.
    std::sort(dying.begin(), dying.end(),
              [](const Component* a, const Component* b) { return a->creationIndex_ > b->creationIndex_; });
    for (Component* c : dying) {
        if (c->destroyed_) {
            continue;
        }
        const bool wasCreated = c->created_;
        if (wasCreated && c->activeNow_) {
            SetActiveNow(c, false);
            c->OnDisable();
        }
        c->destroyed_ = true;
        tweens_.KillOwnedBy(c);
        sequences_.StopOwnedBy(c);
        if (wasCreated) {
            c->OnDestroy();
        }
        // Anything the destroy hook started on itself dies too.
        tweens_.KillOwnedBy(c);
        sequences_.StopOwnedBy(c);
        c->lifetime_.reset();
        c->lifetimeEnded_ = true;
        if (c->activeNow_) {
            SetActiveNow(c, false); // re-activated by its own destroy hook
        }
        if (c->startQueued_) {
            c->startQueued_ = false;
            startQueue_.Remove(c->creationIndex_);
        }
        if ((c->kinds_ & kPhysicsKinds) != 0) {
            for (ComponentObserver* observer : observers_) {
                observer->ComponentRemoved(*c, c->kinds_);
            }
        }
    }
    // Every dying component is marked destroyed now; the ones destroyed earlier left these lists then.
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    std::erase_if(pendingCreation_, [](const Component* c) { return c->destroyed_; });
    dying.clear();
    dyingScratch_.swap(dying);
    for (SceneObject* o : doomed) {
        if (o->parent_ && !o->parent_->dying_) {
            std::erase(o->parent_->children_, o);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->dying_; });
}

SceneObject* World::Find(std::string_view name) const {
    ++nameLookups_;
    for (const auto& o : objects_) {
        if (!o->template_ && !o->markedForDestruction_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* World::CopyTree(const SceneObject& from, SceneObject* to, ReferenceMap& map) {
    SceneObject* copy = NewObject(from.name_, to, false);
    // The copy's lists take their final size at once instead of growing one push at a time.
    copy->components_.reserve(from.components_.size());
    copy->children_.reserve(from.children_.size());
    copy->template_ = false;
    copy->shown_ = from.shown_;
    ++visibilityVersion_;
    copy->transform_.LocalPosition = from.transform_.LocalPosition;
    copy->transform_.LocalRotation = from.transform_.LocalRotation;
    copy->transform_.LocalScale = from.transform_.LocalScale;
    map.Add(&from, copy);
    map.Add(&from.transform_, &copy->transform_);
    for (const auto& c : from.components_) {
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone) {
            Log::Error("Instantiate: a component of \"" + from.name_ + "\" cannot be copied");
            continue;
        }
        map.Add(c.get(), clone.get());
        copy->Attach(std::move(clone));
    }
    for (const SceneObject* child : from.children_) {
        CopyTree(*child, copy, map);
    }
    return copy;
}

void World::RemapTree(SceneObject& copy, const ReferenceMap& map) {
    // The copied tree holds nothing but the copies, in the order they were made.
    for (const auto& c : copy.components_) {
        c->RemapReferences(map);
    }
    for (SceneObject* child : copy.children_) {
        RemapTree(*child, map);
    }
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    // The map and the list of new components reuse the world's room; a creation hook that makes
    // another copy meanwhile starts with fresh ones.
    ReferenceMap map;
    std::swap(map, referenceScratch_);
    map.Clear();
    const bool wasBuilding = building_;
    // Components are attached first and created after every reference is redirected.
    building_ = true;
    const std::size_t pendingBefore = pendingCreation_.size();
    SceneObject* root = CopyTree(original, parent, map);
    RemapTree(*root, map);
    map.Clear();
    std::swap(map, referenceScratch_);
    building_ = wasBuilding;
    if (!wasBuilding) {
        std::vector<Component*> fresh;
        fresh.swap(freshScratch_);
        fresh.assign(pendingCreation_.begin() + static_cast<std::ptrdiff_t>(pendingBefore),
                     pendingCreation_.end());
        pendingCreation_.resize(pendingBefore);
        for (Component* c : fresh) {
            RunCreation(c);
        }
        fresh.clear();
        if (freshScratch_.capacity() < fresh.capacity()) {
            freshScratch_.swap(fresh);
        }
    }
    return root;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

void World::BuildScene(const std::string& name) {
    activeScene_ = name;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return;
    }
    building_ = true;
    it->second(*this);
    building_ = false;
    std::vector<Component*> pending;
    pending.swap(pendingCreation_);
    for (Component* c : pending) {
        RunCreation(c);
    }
    // A singleton's duplicate destroys itself during the build: it never starts.
    DestroyMarked();
}

void World::LoadFirstScene(const std::string& name) {
    BuildScene(name);
}

void World::RequestScene(std::string name) {
    requestedScene_ = std::move(name);
    sceneRequested_ = true;
}

void World::ChangeScene() {
    sceneRequested_ = false;
    const std::string name = requestedScene_;
    std::vector<SceneObject*> doomed;
    for (const auto& o : objects_) {
        if (!o->Root()->kept_) {
            doomed.push_back(o.get());
            o->markedForDestruction_ = true;
        }
    }
    DestroyObjects(doomed);
    DestroyMarked();
    BuildScene(name);
    SceneLoaded.Raise(name);
}

void World::Post(std::function<void()> callback, const Component* owner) {
    if (owner) {
        Post(std::move(callback), owner->LifetimeToken());
        return;
    }
    Posted posted;
    posted.callback = std::move(callback);
    posted_.push_back(std::move(posted));
}

void World::Post(std::function<void()> callback, std::weak_ptr<const int> owner) {
    Posted posted;
    posted.callback = std::move(callback);
    posted.owner = std::move(owner);
    posted.owned = true;
    posted_.push_back(std::move(posted));
}

void World::DeliverPosted() {
    if (posted_.empty()) {
        return;
    }
    // Callbacks posted while these run wait for the next frame. The two lists trade places, so
    // both keep their room (a callback that delivers posted ones itself finds an empty list).
    std::vector<Posted> now;
    now.swap(delivering_);
    now.swap(posted_);
    for (Posted& p : now) {
        if (p.owned && p.owner.expired()) {
            continue;
        }
        p.callback();
    }
    now.clear();
    if (delivering_.capacity() < now.capacity()) {
        delivering_.swap(now);
    }
}

void World::Clear() {
    std::vector<SceneObject*> all;
    for (const auto& o : objects_) {
        o->markedForDestruction_ = true;
        all.push_back(o.get());
    }
    DestroyObjects(all);
    destructionPending_ = false;
    tweens_.KillAll();
    sequences_.StopAll();
    posted_.clear();
    SceneLoaded.Clear();
}

} // namespace ringside
