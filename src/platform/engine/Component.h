#pragma once

#include "platform/engine/ComponentList.h"
#include "platform/engine/Easing.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ringside {

class SceneObject;
class World;
class TweenHandle;
class Sequence;
class SequenceHandle;
class ReferenceMap;

// Base of every scene component. Hooks run only for active components (enabled, object visible in
// the scene): creation at creation, enable after creation and on each re-activation, start before the
// first frame hook, frame once per frame, disable before deactivation and before destroy, destroy last.
class Component {
public:
    Component() = default;
    // A copy (for making objects from templates) keeps the fields and the enabled flag, never the identity.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    World& GetWorld() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object visible in the scene.
    bool IsActive() const;
    bool IsDestroyed() const { return destroyed_; }
    // Objects and components share one counter: a later creation has a larger index.
    std::uint64_t CreationIndex() const { return creationIndex_; }
    // The system lists it belongs to while active (see ComponentKind).
    ComponentKinds Kinds() const { return kinds_; }

    // Tokens that outlive the component: expired once it is destroyed, so event subscriptions and
    // callbacks made by it are dropped instead of calling a dead object. Made when first asked for:
    // most components never are.
    std::weak_ptr<const int> LifetimeToken() const {
        if (!lifetime_ && !lifetimeEnded_) {
            lifetime_ = std::make_shared<const int>(0);
        }
        return lifetime_;
    }

    // Tweens and timed sequences owned by this component: destroyed with it.
    TweenHandle StartTween(float from, float to, float duration, std::function<void(float)> onUpdate,
                           Ease ease = Ease::OutQuad);
    // A tween of `seconds` that changes nothing and runs `then` on completion.
    TweenHandle StartDelay(float seconds, std::function<void()> then);
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);

    template <typename T> T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Only components that override it are called each frame: the world drops from its frame list
    // a component whose first frame reaches this empty default.
    virtual void OnFrame() { noFrameHook_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Copying into a new object made from a template; components that appear in templates
    // implement both (see CopyableComponent).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    virtual void RemapReferences(const ReferenceMap&) {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* object_ = nullptr;
    mutable std::shared_ptr<const int> lifetime_;
    bool lifetimeEnded_ = false; // destroyed: every token, even one asked for later, is expired
    std::uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool created_ = false;   // creation hook has run
    bool started_ = false;   // start hook has run
    bool activeNow_ = false; // last activity announced through enable/disable hooks
    bool destroyed_ = false;
    bool noFrameHook_ = false;
    bool startQueued_ = false; // waiting in the world's start queue
    ComponentKinds kinds_ = 0; // the system lists it joins while active
};

// Maps every object and component of a template's tree to its copy. A sorted list, sorted once the
// first reference is fixed; the world reuses its room from one copy to the next.
class ReferenceMap {
public:
    template <typename T> void Fix(T*& reference) const {
        if (const void* copy = Find(reference)) {
            reference = static_cast<T*>(const_cast<void*>(copy));
        }
    }
    // Each original once.
    void Add(const void* original, const void* copy) {
        pairs_.emplace_back(original, copy);
        sorted_ = false;
    }
    void Clear() {
        pairs_.clear();
        sorted_ = true;
    }

private:
    using Pair = std::pair<const void*, const void*>;
    const void* Find(const void* original) const {
        if (!sorted_) {
            std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
            sorted_ = true;
        }
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                         [](const Pair& p, const void* key) { return p.first < key; });
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }

    mutable std::vector<Pair> pairs_;
    mutable bool sorted_ = true;
};

// Gives a component the copy that making an object from a template needs.
template <typename Derived> class CopyableComponent : public Component {
protected:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace ringside
