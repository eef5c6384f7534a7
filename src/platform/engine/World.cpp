#include "platform/engine/World.h"

#include "platform/engine/Animator.h"
#include "platform/engine/FrameTap.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <unordered_set>

namespace ringside {
namespace {
World* current = nullptr;
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
constexpr int kMaxPhysicsStepsPerFrame = 8;
} // namespace

World::World() {
    current = this;
}

World::~World() {
    Clear();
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
}

SceneObject* World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    raw->creationIndex_ = nextCreationIndex_++;
    raw->template_ = isTemplate || (parent && parent->template_);
    objects_.push_back(std::move(object));
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(raw);
    }
    return raw;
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
    if (auto* animator = dynamic_cast<Animator*>(component)) {
        RegisterAnimator(animator);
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
        component->activeNow_ = true;
        component->OnEnable();
    }
}

void World::UpdateActivity(SceneObject* root) {
    std::vector<Component*> changed;
    root->CollectVisible([&changed](Component* c) { changed.push_back(c); }, true);
    for (Component* c : changed) {
        if (!c->created_ || c->destroyed_) {
            continue;
        }
        const bool active = c->IsActive();
        if (active == c->activeNow_) {
            continue;
        }
        c->activeNow_ = active;
        if (active) {
            c->OnEnable();
        } else {
            c->OnDisable();
        }
    }
}

void World::RunStartHooks() {
    // Index loop: a start hook may create components, which then start in this same pass.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ && c->created_ && c->IsActive()) {
            c->started_ = true;
            c->OnStart();
        }
    }
}

void World::RunFrameHooks() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->IsActive()) {
            c->OnFrame();
        }
    }
}

void World::RegisterAnimator(Animator* animator) {
    animators_.push_back(animator);
}

void World::UnregisterAnimator(Animator* animator) {
    std::erase(animators_, animator);
}

void World::RunAnimators() {
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count && i < animators_.size(); ++i) {
        Animator* animator = animators_[i];
        if (animator->IsActive()) {
            animator->Advance(clock_.Delta * static_cast<double>(animator->Speed));
        }
    }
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
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->markedForDestruction_ = true;
        for (SceneObject* child : o->children_) {
            stack.push_back(child);
        }
    }
    destructionPending_ = true;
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
        std::vector<SceneObject*> doomed;
        for (const auto& o : objects_) {
            if (o->markedForDestruction_) {
                doomed.push_back(o.get());
            }
        }
        DestroyObjects(doomed);
    }
}

void World::DestroyObjects(const std::vector<SceneObject*>& doomed) {
    if (doomed.empty()) {
        return;
    }
    std::unordered_set<const SceneObject*> doomedSet(doomed.begin(), doomed.end());
    std::vector<Component*> dying;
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
            c->activeNow_ = false;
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
        if (auto* animator = dynamic_cast<Animator*>(c)) {
            UnregisterAnimator(animator);
        }
    }
    std::unordered_set<const Component*> dyingSet(dying.begin(), dying.end());
    std::erase_if(components_, [&dyingSet](const Component* c) { return dyingSet.count(c) != 0; });
    std::erase_if(pendingCreation_, [&dyingSet](const Component* c) { return dyingSet.count(c) != 0; });
    for (SceneObject* o : doomed) {
        if (o->parent_ && doomedSet.count(o->parent_) == 0) {
            std::erase(o->parent_->children_, o);
        }
    }
    std::erase_if(objects_, [&doomedSet](const std::unique_ptr<SceneObject>& o) {
        return doomedSet.count(o.get()) != 0;
    });
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (!o->template_ && !o->markedForDestruction_ && o->name_ == name) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    ReferenceMap map;
    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    const bool wasBuilding = building_;
    // Components are attached first and created after every reference is redirected.
    building_ = true;
    const std::size_t pendingBefore = pendingCreation_.size();

    std::function<SceneObject*(const SceneObject&, SceneObject*)> copyTree = [&](const SceneObject& from,
                                                                                 SceneObject* to) {
        SceneObject* copy = NewObject(from.name_, to, false);
        copy->template_ = false;
        copy->shown_ = from.shown_;
        copy->transform_.LocalPosition = from.transform_.LocalPosition;
        copy->transform_.LocalRotation = from.transform_.LocalRotation;
        copy->transform_.LocalScale = from.transform_.LocalScale;
        map.Add(&from, copy);
        map.Add(&from.transform_, &copy->transform_);
        pairs.emplace_back(&from, copy);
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
            copyTree(*child, copy);
        }
        return copy;
    };
    SceneObject* root = copyTree(original, parent);
    for (auto& [from, copy] : pairs) {
        for (const auto& c : copy->components_) {
            c->RemapReferences(map);
        }
    }
    building_ = wasBuilding;
    if (!wasBuilding) {
        std::vector<Component*> fresh(pendingCreation_.begin() + static_cast<std::ptrdiff_t>(pendingBefore),
                                      pendingCreation_.end());
        pendingCreation_.resize(pendingBefore);
        for (Component* c : fresh) {
            RunCreation(c);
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
    Posted posted;
    posted.callback = std::move(callback);
    if (owner) {
        posted.owner = owner->LifetimeToken();
        posted.owned = true;
    }
    posted_.push_back(std::move(posted));
}

void World::DeliverPosted() {
    if (posted_.empty()) {
        return;
    }
    // Callbacks posted while these run wait for the next frame.
    std::vector<Posted> now;
    now.swap(posted_);
    for (Posted& p : now) {
        if (p.owned && p.owner.expired()) {
            continue;
        }
        p.callback();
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
