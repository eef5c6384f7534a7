#pragma once

#include "platform/engine/ComponentList.h"
#include "platform/engine/Event.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SequenceScheduler.h"
#include "platform/engine/TweenSystem.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ringside {

class Animator;
class FrameTap;
class Canvas;
class Collider;
class InputSurface;
class PhysicsJoint;
class Renderer;
class RigidBody;
class TextLabel;

// The component types whose active members the world lists for its systems.
template <typename T> struct ListedKind;
template <> struct ListedKind<Animator> { static constexpr ComponentKind Kind = ComponentKind::Animator; };
template <> struct ListedKind<Renderer> { static constexpr ComponentKind Kind = ComponentKind::Renderer; };
template <> struct ListedKind<Canvas> { static constexpr ComponentKind Kind = ComponentKind::Canvas; };
template <> struct ListedKind<InputSurface> {
    static constexpr ComponentKind Kind = ComponentKind::InputSurface;
};
template <> struct ListedKind<RigidBody> { static constexpr ComponentKind Kind = ComponentKind::RigidBody; };
template <> struct ListedKind<Collider> { static constexpr ComponentKind Kind = ComponentKind::Collider; };
template <> struct ListedKind<PhysicsJoint> {
    static constexpr ComponentKind Kind = ComponentKind::PhysicsJoint;
};
template <> struct ListedKind<TextLabel> { static constexpr ComponentKind Kind = ComponentKind::TextLabel; };

// Told when a component of a listed physics kind is added to the world or destroyed, so that a
// system can hold its own records without searching the scene.
class ComponentObserver {
public:
    virtual ~ComponentObserver() = default;
    virtual void ComponentAdded(Component& component, ComponentKinds kinds) = 0;
    virtual void ComponentRemoved(Component& component, ComponentKinds kinds) = 0;
    // The world is going away: forget it, call nothing on it.
    virtual void WorldGone() = 0;
};

// Draws a finished frame (the desktop renderer) or does nothing (headless).
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // The immediate-mode interface pass and the drawing, at the very end of a frame.
    virtual void Present(World& world) = 0;
};

// The whole running game: objects, components, time, tweens, sequences, input and scenes.
// One Tick is one frame, in the fixed order the game relies on (see Tick).
class World {
public:
    using SceneBuilder = std::function<void(World&)>;
    using PhysicsStepper = std::function<void(double step)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is alive in this process (game code reaches the engine through it).
    static World& Current();
    static bool HasCurrent();

    // One frame:
    // 1 frame time; 2 start hooks; 3 input events, then queued service callbacks; 4 frame hooks;
    // 5 tweens; 6 timed sequences; 7 animators; 8 fixed physics steps; 9 destruction, scene change,
    // presentation; 10 FrameEnded.
    void Tick(double realSeconds);
    // Raised as the last step of every frame: the app saves the frame's changes to the stores here,
    // so they are durable together before the next frame starts.
    Event<> FrameEnded;

    const FrameClock& Clock() const { return clock_; }
    double Time() const { return clock_.Time; }
    double DeltaTime() const { return clock_.Delta; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Seconds of scaled time per physics step (0.02 by default).
    double PhysicsStep() const { return physicsStep_; }
    void SetPhysicsStep(double step) { physicsStep_ = step; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Screen size in pixels; the interface's 1080 x 1920 reference layout is scaled to fit it.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // A template is never live: no hooks, never visible, never hit-tested. Copy it with Instantiate.
    SceneObject* CreateTemplate(std::string name, SceneObject* parent = nullptr);
    // Copies the template's whole tree; references into the tree are redirected to the copies;
    // the copies' creation hooks run in tree order before this returns.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Marks the object and its subtree; they are destroyed at the end of the frame.
    void Destroy(SceneObject* object);
    // Keeps the object's root and all its children across scene loads.
    void KeepAcrossLoads(SceneObject* object);

    // First object with this name in creation order, among the active scene and the kept objects.
    SceneObject* Find(std::string_view name) const;
    // Every component of type T on a live object, in creation order. A scan of the whole scene: for
    // building, tools and tests; systems walk ActiveComponents instead.
    template <typename T> std::vector<T*> FindComponents() const {
        ++componentScans_;
        std::vector<T*> out;
        for (Component* c : components_) {
            if (c->destroyed_ ||
                !ClassIs(*c, typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; })) {
                continue;
            }
            if constexpr (std::is_base_of_v<Component, T>) {
                out.push_back(static_cast<T*>(c));
            } else {
                out.push_back(dynamic_cast<T*>(c));
            }
        }
        return out;
    }

    // The active (enabled, visible) components of a listed type, in creation order; kept up to date
    // as components become active, stop being active and are destroyed. Do not create or destroy
    // components of that type while iterating.
    template <typename T> ComponentRange<T> ActiveComponents() const {
        return ComponentRange<T>(lists_[static_cast<std::size_t>(ListedKind<T>::Kind)]);
    }
    const ComponentList& ActiveList(ComponentKind kind) const {
        return lists_[static_cast<std::size_t>(kind)];
    }
    // Bumps when an object moves to another parent: orders derived from the hierarchy are stale.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }

    // Whole-scene component scans (FindComponents, GetComponentsInChildren) and name lookups
    // (Find) made so far; systems make none in a frame.
    std::uint64_t ComponentScans() const { return componentScans_; }
    std::uint64_t NameLookups() const { return nameLookups_; }
    // Objects and components created so far.
    std::uint64_t CreationCount() const { return nextCreationIndex_; }
    // Fixed physics steps run so far.
    std::uint64_t PhysicsSteps() const { return physicsSteps_; }

    void AddObserver(ComponentObserver* observer);
    void RemoveObserver(ComponentObserver* observer);

    void RegisterScene(std::string name, SceneBuilder builder);
    // Builds the first scene now (no scene-loaded notification for it).
    void LoadFirstScene(const std::string& name);
    // The change happens at the end of the current frame, after its destruction step.
    void RequestScene(std::string name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool IsBuildingScene() const { return building_; }
    Event<const std::string&> SceneLoaded;

    TweenSystem& Tweens() { return tweens_; }
    SequenceScheduler& Sequences() { return sequences_; }
    Input& GetInput() { return input_; }

    // Service callbacks run at step 3 of a later frame, never inside the call that caused them.
    // A callback whose owner was destroyed in the meantime is dropped.
    void Post(std::function<void()> callback, const Component* owner = nullptr);
    // The same with the owner's lifetime token (a service that is not a component).
    void Post(std::function<void()> callback, std::weak_ptr<const int> owner);

    void AddPhysicsStepper(PhysicsStepper stepper) { physicsSteppers_.push_back(std::move(stepper)); }
    void SetPresenter(FramePresenter* presenter) { presenter_ = presenter; }
    // Recording and replay of a run (null: none).
    void SetTap(FrameTap* tap) { tap_ = tap; }
    FrameTap* Tap() const { return tap_; }

    // Tears everything down (destroy hooks in reverse creation order), e.g. at exit.
    void Clear();

    std::size_t ObjectCount() const { return objects_.size(); }

private:
    friend class SceneObject;
    friend class Component;

    SceneObject* NewObject(std::string name, SceneObject* parent, bool isTemplate);
    // Whether the component's class is (or derives from) `target`, found by `check` once per class.
    bool ClassIs(Component& component, const std::type_info& target, bool (*check)(Component*)) const;
    void RegisterComponent(Component* component);
    void RunCreation(Component* component);
    void UpdateActivity(SceneObject* root);
    // Records the announced activity and joins or leaves the system lists.
    void SetActiveNow(Component* component, bool active);
    ComponentList& List(ComponentKind kind) { return lists_[static_cast<std::size_t>(kind)]; }
    void RunStartHooks();
    void RunFrameHooks();
    void RunAnimators();
    void RunPhysics();
    void MarkSubtree(SceneObject* object);
    void DestroyMarked();
    void DestroyObjects(const std::vector<SceneObject*>& doomed);
    void ChangeScene();
    void BuildScene(const std::string& name);
    void DeliverPosted();
    SceneObject* CopyTree(const SceneObject& from, SceneObject* to, ReferenceMap& map);
    void RemapTree(SceneObject& copy, const ReferenceMap& map);

    FrameClock clock_;
    float timeScale_ = 1.0f;
    double physicsStep_ = 0.02;
    double physicsAccumulator_ = 0.0;
    std::uint64_t physicsSteps_ = 0;
    int targetFrameRate_ = 60;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;

    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order
    std::vector<Component*> components_;                // creation order
    std::uint64_t nextCreationIndex_ = 1;
    bool destructionPending_ = false;
    std::vector<SceneObject*> doomedScratch_; // reused by the destruction step
    std::vector<Component*> dyingScratch_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string requestedScene_;
    bool sceneRequested_ = false;
    bool building_ = false;
    std::vector<Component*> pendingCreation_;
    ReferenceMap referenceScratch_; // reused by Instantiate
    std::vector<Component*> freshScratch_;

    TweenSystem tweens_{clock_};
    SequenceScheduler sequences_{clock_, tweens_};
    Input input_;

    struct Posted {
        std::function<void()> callback;
        std::weak_ptr<const int> owner;
        bool owned = false;
    };
    std::vector<Posted> posted_;
    std::vector<Posted> delivering_; // room for DeliverPosted

    std::array<ComponentList, kComponentKindCount> lists_;
    ComponentList startQueue_; // became active, not yet started
    std::vector<ComponentObserver*> observers_;
    std::unordered_map<const std::type_info*, ComponentKinds> kindsByClass_;
    mutable std::map<std::pair<const std::type_info*, const std::type_info*>, bool> classIs_;
    std::vector<Component*> activityScratch_;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t visibilityVersion_ = 1; // bumps when any object's visibility may have changed
    mutable std::uint64_t componentScans_ = 0;
    mutable std::uint64_t nameLookups_ = 0;
    std::vector<PhysicsStepper> physicsSteppers_;
    FramePresenter* presenter_ = nullptr;
    FrameTap* tap_ = nullptr;
};

} // namespace ringside
