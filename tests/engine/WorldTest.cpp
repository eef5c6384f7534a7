/*
 * Exercises a World frame by frame together with the parts that hang on it: component hooks,
 * tweens and sequences, events, random numbers, templates, scene changes and pointer input. Most
 * tests attach Recorder components that append their hooks to a Trace, call Tick and compare the
 * whole trace, so both the order and the absence of calls are checked. Destruction and scene
 * changes that are requested between frames take effect at the end of the next Tick, while
 * enabling and disabling call their hooks at once. The recorders share two globals that must be
 * set before a component is added.
 */
#include "platform/engine/World.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using Trace = std::vector<std::string>;

// What the next Recorder records into and calls itself: its creation hook runs inside AddComponent.
Trace* nextTrace = nullptr;
// Recorders that are added without AddRecorder and without setting a name get this default, which
// the scene test relies on when it expects "r.create".
std::string nextName = "r";

class Recorder : public CopyableComponent<Recorder> {
public:
    // The initializers read the globals during construction, because the creation hook already
    // writes to the trace before AddComponent returns. Setting these fields afterwards would be
    // too late.
    Trace* Out = nextTrace;
    std::string Name = nextName;
    Recorder* Other = nullptr; // a reference that template copies must redirect

protected:
    void OnCreate() override { Out->push_back(Name + ".create"); }
    void OnEnable() override { Out->push_back(Name + ".enable"); }
    void OnStart() override { Out->push_back(Name + ".start"); }
    void OnFrame() override { Out->push_back(Name + ".frame"); }
    void OnDisable() override { Out->push_back(Name + ".disable"); }
    void OnDestroy() override { Out->push_back(Name + ".destroy"); }
    // Called for a copied component. Fix redirects a pointer into the copied tree to its
    // counterpart in the copy and leaves a pointer to something outside as it is.
    void RemapReferences(const ReferenceMap& map) override { map.Fix(Other); }
};

class RecordingAnimator : public Animator {
public:
    Trace* Out = nullptr;
    std::string Name = "animator";
    void Advance(double) override { Out->push_back(Name); }
};

// Sets the globals, creates the object with its recorder and puts the default name back. The trace
// pointer stays set, so the trace has to outlive recorders that are added later as well.
Recorder* AddRecorder(World& world, Trace& trace, const std::string& name, SceneObject* parent = nullptr) {
    nextTrace = &trace;
    nextName = name;
    auto* r = world.CreateObject(name, parent)->AddComponent<Recorder>();
    nextName = "r";
    return r;
}

TEST(World, OneFrameRunsItsStepsInOrder) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* r = AddRecorder(world, trace, "r");
    auto* animator = world.CreateObject("anim")->AddComponent<RecordingAnimator>();
    animator->Out = &trace;
    world.AddPhysicsStepper([&](double) { trace.push_back("physics"); });
    // Equal to the frame length used below, so the frame under test makes exactly one physics
    // step.
    world.SetPhysicsStep(1.0 / 60);
    // A first frame gets the start hook out of the way, so the traced frame shows the regular
    // steps alone.
    world.Tick(1.0 / 60);
    // A duration of 10 seconds keeps the tween running through the traced frame, so no completion
    // mixes into the trace.
    r->StartTween(0, 1, 10, [&](float) { trace.push_back("tween"); });
    // The trace is passed as a parameter instead of being captured. The lambda object dies at the
    // end of this statement, while the coroutine frame keeps its parameters, here a reference,
    // until it resumes in the next frame.
    r->StartSequence([](Trace& t) -> Sequence {
        co_await NextFrame();
        t.push_back("sequence");
    }(trace));
    world.Post([&] { trace.push_back("posted"); });
    // Destruction waits for the end of the next frame, so r still runs its frame hook, its tween
    // and its sequence there before the disable and destroy hooks.
    world.Destroy(&r->Object());
    trace.clear();
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"posted", "r.frame", "tween", "sequence", "animator", "physics", "r.disable",
                            "r.destroy"}));
}

TEST(World, HooksFollowActivityAndCreationOrder) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* a = AddRecorder(world, trace, "a");
    SceneObject* hidden = world.CreateObject("hidden");
    // Hidden before the recorder is added, so b gets its creation hook but neither enable nor
    // start.
    hidden->SetShown(false);
    AddRecorder(world, trace, "b", hidden);
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"a.create", "a.enable", "b.create", "a.start", "a.frame"}));
    trace.clear();
    hidden->SetShown(true); // b becomes active: enable now, start at the next frame
    a->SetEnabled(false);
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"b.enable", "a.disable", "b.start", "b.frame"}));
    trace.clear();
    // A component destroyed before it ever became active never starts.
    SceneObject* late = world.CreateObject("late");
    late->SetShown(false);
    AddRecorder(world, trace, "c", late);
    world.Destroy(late);
    world.Tick(1.0 / 60);
    // c was never enabled, so it gets no disable hook either. Create and destroy are the whole of
    // its life.
    EXPECT_EQ(trace, (Trace{"c.create", "b.frame", "c.destroy"}));
}

// Leaving and joining the frame and animator lists again keeps creation order (no swap with the
// last member, no append at the end).
TEST(World, ReactivatedComponentsKeepTheirPlaceInFrameAndAnimatorOrder) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* a = AddRecorder(world, trace, "a");
    Recorder* b = AddRecorder(world, trace, "b");
    AddRecorder(world, trace, "c");
    std::vector<RecordingAnimator*> animators;
    for (const char* name : {"anim1", "anim2", "anim3"}) {
        auto* animator = world.CreateObject(name)->AddComponent<RecordingAnimator>();
        animator->Out = &trace;
        animator->Name = name;
        animators.push_back(animator);
    }
    world.Tick(1.0 / 60);
    a->SetEnabled(false);
    b->Object().SetShown(false);
    animators[0]->SetEnabled(false);
    // A full frame without the three members makes sure they have really left the lists. Each
    // leaves in its own way: a disabled component, a hidden object and a disabled animator.
    world.Tick(1.0 / 60);
    a->SetEnabled(true);
    b->Object().SetShown(true);
    animators[0]->SetEnabled(true);
    trace.clear();
    world.Tick(1.0 / 60);
    // A swap with the last member on removal, or an append on return, would put a, b or anim1
    // behind its neighbours here.
    EXPECT_EQ(trace, (Trace{"a.frame", "b.frame", "c.frame", "anim1", "anim2", "anim3"}));
}

TEST(World, DestroyingAnOwnerKillsItsTweensAndStopsItsSequences) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* r = AddRecorder(world, trace, "r");
    int updates = 0;
    bool completed = false;
    bool resumed = false;
    TweenHandle tween = r->StartTween(0, 1, 0.5f, [&](float) { ++updates; });
    tween.OnComplete([&] { completed = true; });
    // A second tween that exists to be awaited. It has no update callback, so what happens to it
    // shows through the sequence alone.
    TweenHandle awaited = r->StartTween(0, 1, 0.5f, nullptr);
    // The handle is copied into the coroutine frame, and the flag is a reference to a local that
    // outlives the world's use of it.
    SequenceHandle sequence = r->StartSequence([](TweenHandle t, bool& done) -> Sequence {
        co_await t;
        done = true;
    }(awaited, resumed));
    world.Tick(1.0 / 60);
    EXPECT_EQ(updates, 1);
    world.Destroy(&r->Object());
    world.Tick(1.0 / 60); // destroyed at the end of this frame, after one more update
    // Sixty frames are a full second, twice the duration of both tweens, so a survivor would have
    // completed and resumed the sequence by now.
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0 / 60);
    }
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(tween.IsAlive());
    EXPECT_FALSE(sequence.IsRunning());
}

TEST(World, StoppingASequenceKillsTheTweenItAwaits) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* r = AddRecorder(world, trace, "r");
    float value = 0;
    TweenHandle fade = r->StartTween(0, 1, 1.0f, [&](float v) { value = v; });
    // The sequence merely awaits the tween, which was started separately by the same component.
    // Stopping the sequence still ends it, and without a completion.
    SequenceHandle s = r->StartSequence([](TweenHandle t) -> Sequence { co_await t; }(fade));
    world.Tick(1.0 / 60);
    r->StopSequence(s);
    // Kept so that the next frame can show that no further update arrives.
    const float reached = value;
    world.Tick(1.0 / 60);
    EXPECT_FALSE(fade.IsAlive());
    EXPECT_FALSE(fade.IsCompleted());
    EXPECT_EQ(value, reached);
}

TEST(World, TimeIsClampedAndScaled) {
    World world;
    world.SetTimeScale(0.2f);
    world.Tick(5.0); // a stall counts as a third of a second
    EXPECT_DOUBLE_EQ(world.Clock().UnscaledDelta, 1.0 / 3.0);
    // The scale is a float, and 0.2f widened to double is not 0.2. The cast repeats that widening,
    // since the comparison is too tight to forgive the difference.
    EXPECT_DOUBLE_EQ(world.DeltaTime(), (1.0 / 3.0) * static_cast<double>(0.2f));
}

TEST(World, PhysicsStepsAtMostEightTimesAFrameAndDropsTheRest) {
    World world;
    int steps = 0;
    world.AddPhysicsStepper([&](double) { ++steps; });
    world.SetPhysicsStep(0.02);
    // One third of a second holds 16.67 steps of 0.02. Eight of them use up 0.16 and leave about
    // 0.173 seconds over.
    world.Tick(1.0 / 3.0); // 16 steps' worth
    EXPECT_EQ(steps, 8);
    // The fraction of a step is dropped along with the whole steps. Had the odd 0.0133 seconds
    // been kept, this 0.01 would bring the total to 0.0233 and cause a ninth step now.
    world.Tick(0.01);
    EXPECT_EQ(steps, 8); // the overflow was dropped, not carried
    // Two frames of 0.01 add up to one step of 0.02, counted from nothing.
    world.Tick(0.01);
    EXPECT_EQ(steps, 9);
}

TEST(Event, AddTwiceRemoveOneSnapshotAndOwnerLifetime) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* owner = AddRecorder(world, trace, "o");
    Event<int> event;
    std::vector<std::string> calls;
    event.Raise(1); // no listener: nothing happens
    const auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
    // The same callable may be added twice. Each call makes a subscription of its own with its own
    // token, so removing one leaves the other.
    const int first = event.Add(a);
    event.Add(a);
    // Holds the token of the most recently added late listener. The adder refers to it and
    // overwrites it at each raise.
    int late = 0;
    event.Add([&](int) {
        // Added during a raise: not part of this raise.
        late = event.Add([&](int v) { calls.push_back("late" + std::to_string(v)); });
        event.Remove(first); // removed during a raise: the snapshot still calls it once
    });
    event.Add([&](int v) { calls.push_back("owned" + std::to_string(v)); }, owner);
    event.Raise(1);
    // The late listener is missing because it joined after the raise had begun, and the adder
    // itself logs nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1", "owned1"}));
    calls.clear();
    world.Destroy(&owner->Object());
    // The owner dies at the end of this frame, and its listener goes with it without a call to
    // Remove.
    world.Tick(1.0 / 60);
    // Takes out the listener added during the first raise, which would otherwise log "late2". The
    // one that the adder adds during the second raise stays silent in that raise.
    event.Remove(late);
    event.Raise(2);
    // `first` went; one `a` and the adder stay; the adder added one more late listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

TEST(Event, RemovingAMemberListenerRemovesTheLastSubscription) {
    struct Counter {
        int Hits = 0;
        void Hit() { ++Hits; }
    } counter;
    Event<> event;
    event.Add(&counter, &Counter::Hit);
    event.Add(&counter, &Counter::Hit);
    // A member listener is found by its object and method, so no token is needed. With two equal
    // subscriptions one call removes one of them, which leaves a single hit per raise.
    event.Remove(&counter, &Counter::Hit);
    event.Raise();
    EXPECT_EQ(counter.Hits, 1);
    event.Remove(&counter, &Counter::Hit);
    event.Remove(&counter, &Counter::Hit); // nothing left: harmless
    event.Raise();
    EXPECT_EQ(counter.Hits, 1);
}

// Removed subscriptions are reused: one made in the room of another keeps nothing of it (its owner,
// its removal mark, its member function).
TEST(Event, ASubscriptionInTheRoomOfARemovedOneStartsClean) {
    Trace trace;
    World world;
    Recorder* owner = AddRecorder(world, trace, "o");
    struct Counter {
        int Hits = 0;
        void Hit() { ++Hits; }
    } counter;
    Event<> event;
    std::vector<std::string> calls;
    event.Add([&] { calls.push_back("owned"); }, owner);
    // Declared ahead of the subscription because the listener reads the token when it is called,
    // by which time Add has returned and stored it.
    int removedInRaise = 0;
    removedInRaise = event.Add([&] {
        calls.push_back("self");
        event.Remove(removedInRaise);
    });
    event.Add(&counter, &Counter::Hit);
    // Calls all three listeners once: "owned", "self", which removes itself, and the counter's
    // only hit in this test.
    event.Raise();
    world.Destroy(&owner->Object());
    // The owner is destroyed at the end of this frame, which ends the first subscription. The
    // second ended during the raise, and the third is removed by hand below.
    world.Tick(1.0 / 60);
    event.Remove(&counter, &Counter::Hit);
    event.Raise(); // the owned one and the removed ones leave their room
    EXPECT_EQ(calls, (std::vector<std::string>{"owned", "self"}));
    calls.clear();
    // An owner or a removal mark left over from an earlier subscription would keep one of the new
    // callables silent.
    const int first = event.Add([&] { calls.push_back("first"); });
    event.Add([&] { calls.push_back("second"); });
    event.Add(&counter, &Counter::Hit);
    // Added and removed without a raise in between, so the hit count stays at 1. A member function
    // left behind in a reused place could make this call match one of the two callables.
    event.Remove(&counter, &Counter::Hit); // the member subscription, not a callable in its old room
    event.Raise();
    event.Remove(first);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(counter.Hits, 1);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

// Each case: what the listener at index 1 does during the first raise (the one that starts with
// outer = true), and who is called in that raise and in the next one.
TEST(Event, ChangesDuringARaiseFollowTheRaisesThatBeganBeforeThem) {
    struct Case {
        const char* name;
        // The change to make in the middle of the raise. The token vector holds a, b and c at
        // indexes 0, 1 and 2 and is complete before the first raise starts.
        std::function<void(Event<bool>&, std::vector<int>& tokens, std::vector<std::string>& calls)> during;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const auto listener = [](std::vector<std::string>& calls, std::string name) {
        // The name is copied into the listener because the parameter ends with this call, while
        // the call list belongs to the loop below and outlives the raises.
        return [&calls, name](bool) { calls.push_back(name); };
    };
    const std::vector<Case> cases = {
        {"remove a later one: still called in this raise, gone from the next",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) { e.Remove(t[2]); },
         {"a", "b", "c"}, {"a", "b"}},
        {"remove itself",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) { e.Remove(t[1]); },
         {"a", "b", "c"}, {"a", "c"}},
        {"add one: not in this raise, in the next",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) { e.Add(listener(calls, "new")); },
         {"a", "b", "c"}, {"a", "b", "c", "new"}},
        {"add one and remove it again",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) {
             // The removal names a listener that the running raise never knew, so neither this
             // raise nor the next one calls it.
             e.Remove(e.Add(listener(calls, "new")));
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"remove a later one, then a nested raise: the nested raise no longer calls it",
         [](Event<bool>& e, std::vector<int>& t, std::vector<std::string>&) {
             e.Remove(t[2]);
             // The outer raise calls a and b, the nested one calls a and b without c, and then the
             // outer one goes on to c, which was still subscribed when it began.
             e.Raise(false);
         },
         {"a", "b", "a", "b", "c"}, {"a", "b"}},
        {"a nested raise calls what was added before it began, the outer raise does not",
         [&](Event<bool>& e, std::vector<int>&, std::vector<std::string>& calls) {
             e.Add(listener(calls, "new"));
             // The nested raise runs through a, b, c and new. The outer one then finishes with c
             // and leaves new out, because it began before new was added.
             e.Raise(false);
         },
         {"a", "b", "a", "b", "c", "new", "c"}, {"a", "b", "c", "new"}},
        {"clear: this raise still calls everyone, the next nobody",
         [](Event<bool>& e, std::vector<int>&, std::vector<std::string>&) { e.Clear(); },
         {"a", "b", "c"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event<bool> event;
        std::vector<std::string> calls;
        std::vector<int> tokens;
        tokens.push_back(event.Add(listener(calls, "a")));
        tokens.push_back(event.Add([&](bool outer) {
            calls.push_back("b");
            // Nested raises and the second raise pass false, so the change happens once. Without
            // this check a change that raises the event would call itself without end.
            if (outer) {
                c.during(event, tokens, calls);
            }
        }));
        tokens.push_back(event.Add(listener(calls, "c")));
        event.Raise(true);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        event.Raise(false);
        EXPECT_EQ(calls, c.second);
        // Removed listeners no longer count once no raise is running, so the count matches the
        // listeners just called.
        EXPECT_EQ(event.ListenerCount(), c.second.size());
    }
}

TEST(Random, RangesFollowTheirBoundRules) {
    Random::SetSeed(42);
    bool sawLow = false;
    bool sawHighMinusOne = false;
    // With seven values and 20000 draws, missing either end of the range by chance is out of the
    // question, and the fixed seed makes each run the same.
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is exclusive for integers, so 6 is the largest result. For floats both
        // bounds are allowed, as the checks below show.
        const int v = Random::Range(0, 7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        sawLow |= v == 0;
        sawHighMinusOne |= v == 6;
        const float f = Random::Range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // An empty or reversed integer range returns its lower argument. The range from -3 to -2 holds
    // one value, which is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    Random::SetSeed(9);
    const int first = Random::Range(0, 1000000);
    // Setting the same seed restarts the sequence, so the first draw after it repeats.
    Random::SetSeed(9);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

TEST(SceneObject, VisibilityFindAndHierarchyOrder) {
    World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* a = world.CreateObject("a", root);
    SceneObject* a1 = world.CreateObject("a1", a);
    SceneObject* b = world.CreateObject("b", root);
    for (SceneObject* o : {root, a, a1, b}) {
        o->AddComponent<Animator>();
    }
    // The result starts with the object itself and goes depth first, so a1 comes before b although
    // b is a direct child of the root.
    const auto order = root->GetComponentsInChildren<Animator>();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(&order[1]->Object(), a);
    EXPECT_EQ(&order[2]->Object(), a1);
    EXPECT_EQ(&order[3]->Object(), b);
    // Hiding a leaves the child's own flag alone. a1 still counts as shown but is not visible,
    // since visibility also depends on its ancestors.
    a->SetShown(false);
    EXPECT_TRUE(a1->IsShown());
    EXPECT_FALSE(a1->IsVisibleInScene());
    // The root and b remain. The search leaves out the hidden object and everything under it.
    EXPECT_EQ(root->GetComponentsInChildren<Animator>().size(), 2u);
    world.CreateObject("a");
    // The first a is found although it is hidden, ahead of the newer visible object of the same
    // name.
    EXPECT_EQ(world.Find("a"), a); // first in creation order
}

TEST(SceneObject, TemplatesCopyTheirTreeAndRedirectInnerReferences) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* outside = AddRecorder(world, trace, "outside");
    SceneObject* templ = world.CreateTemplate("number");
    nextName = "top";
    auto* top = templ->AddComponent<Recorder>();
    SceneObject* child = world.CreateObject("label", templ);
    nextName = "inner";
    auto* inner = child->AddComponent<Recorder>();
    nextName = "r";
    // One reference stays inside the template tree and one leads out of it, so both outcomes of
    // the remapping are covered.
    top->Other = inner;
    inner->Other = outside;
    world.Tick(1.0 / 60);
    // Drops what was recorded while the template was set up, so the next check sees the hooks of
    // the copy alone.
    trace.clear();
    EXPECT_FALSE(templ->IsVisibleInScene());
    SceneObject* copy = world.Instantiate(*templ);
    // The copies already carry the names of their originals when the creation hook runs, although
    // the default name is "r" again. Each component is created and enabled at once, the parent's
    // before the child's.
    EXPECT_EQ(trace, (Trace{"top.create", "top.enable", "inner.create", "inner.enable"}));
    auto* copyTop = copy->GetComponent<Recorder>();
    auto* copyInner = copy->Children().at(0)->GetComponent<Recorder>();
    EXPECT_EQ(copyTop->Other, copyInner);
    EXPECT_EQ(copyInner->Other, outside);
}

TEST(SceneObject, SceneChangeKeepsKeptObjectsAndNotifiesAfterTheBuild) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    world.RegisterScene("One", [&](World& w) { AddRecorder(w, trace, "one"); });
    world.RegisterScene("Two", [&](World& w) {
        AddRecorder(w, trace, "two");
        SceneObject* duplicate = w.CreateObject("duplicate");
        // Set explicitly because this recorder is added without AddRecorder. It takes the default
        // name "r", which tells it apart in the trace.
        nextTrace = &trace;
        duplicate->AddComponent<Recorder>();
        w.Destroy(duplicate); // a singleton's copy removing itself during the build
    });
    // The first scene is built right here, without a tick, so the recorder added next comes after
    // it in creation order.
    world.LoadFirstScene("One");
    Recorder* kept = AddRecorder(world, trace, "kept");
    world.KeepAcrossLoads(&kept->Object());
    world.SceneLoaded.Add([&](const std::string& name) { trace.push_back("loaded " + name); });
    world.Tick(1.0 / 60);
    trace.clear();
    // The request waits for the end of the next frame, so the old scene still gets its frame hooks
    // before it is torn down.
    world.RequestScene("Two");
    world.Tick(1.0 / 60);
    // The kept recorder shows no hook after its frame, because the change passes it by. The
    // duplicate is gone before the listeners of SceneLoaded run, so they see the finished scene.
    EXPECT_EQ(trace, (Trace{"one.frame", "kept.frame", "one.disable", "one.destroy", "two.create",
                            "two.enable", "r.create", "r.enable", "r.disable", "r.destroy", "loaded Two"}));
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    EXPECT_EQ(world.Find("kept"), &kept->Object());
    EXPECT_EQ(world.Find("one"), nullptr);
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    World world;
    Transform& t = world.CreateObject("t")->GetTransform();
    // Negative angles and full turns come back inside the range: -10 reads as 350, -80 as 280 and
    // 720 as 0.
    const std::vector<Vector3> cases = {{0, -10, 0}, {30, 200, -45}, {-80, 720, 10}, {89, 359.5f, 0}};
    for (const Vector3& set : cases) {
        t.SetLocalEulerAngles(set);
        const Vector3 got = t.LocalEulerAngles();
        for (float v : {got.x, got.y, got.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Compares two angles on the circle, so that values on either side of the wrap count as
        // equal. For 359.995 and 0 the difference is 359.995, and the shorter way round is 0.005,
        // within the tolerance.
        auto same = [](float a, float b) {
            const float d = std::fmod(std::fabs(a - b), 360.0f);
            return std::min(d, 360.0f - d) < 0.01f;
        };
        EXPECT_TRUE(same(got.x, set.x) && same(got.y, set.y) && same(got.z, set.z))
            << set.x << "," << set.y << "," << set.z << " -> " << got.x << "," << got.y << "," << got.z;
    }
}

TEST(Input, SurfacesGetPressReleaseAndTapByTheirKind) {
    World world;
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretched();
    // The surfaces share the same centre and size, so the one that is drawn later covers the
    // others completely and the order decides who is hit.
    auto makeSurface = [&](const std::string& name, bool button) {
        SceneObject* o = world.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0, 0}, {400, 400});
        auto* s = o->AddComponent<InputSurface>();
        // A plain surface reports its tap on the press. A button waits for the release and needs
        // it to happen on itself.
        s->IsButton = button;
        return s;
    };
    InputSurface* below = makeSurface("below", false);
    InputSurface* catcher = makeSurface("catcher", false);
    Trace trace;
    catcher->Pressed.Add([&] { trace.push_back("press"); });
    catcher->Tapped.Add([&] {
        trace.push_back("tap");
        catcher->Object().SetShown(false); // hidden by its own tap: the release is not delivered
    });
    catcher->Released.Add([&] { trace.push_back("release"); });
    below->Tapped.Add([&] { trace.push_back("below.tap"); });
    const Vector2 center = catcher->ScreenCenter();
    // The three actions are handled in order within one tick, and each sees the changes made by
    // the one before. The first press hides the catcher, so the release finds no receiver and the
    // second press lands on the surface below.
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, center);
    world.GetInput().Queue(PointerAction::Press, center); // now reaches the surface below
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"press", "tap", "below.tap"}));

    below->Object().SetShown(false);
    InputSurface* button = makeSurface("button", true);
    trace.clear();
    button->Tapped.Add([&] { trace.push_back("click"); });
    // The last press above was never released. It has to end before the button's own presses can
    // start afresh.
    world.GetInput().Queue(PointerAction::Release, center); // finish the earlier press
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, {center.x + 1000, center.y}); // released off the button
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, center);
    // Two presses reach the button, but the first is released outside it, so a single click is
    // expected.
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"click"}));
}

// Hit testing follows the hierarchy, not creation order: an object moved under a later parent is
// drawn, and hit, after it; a parent's own surface lies under its children's.
TEST(Input, TopmostSurfaceFollowsHierarchyOrderAfterReparenting) {
    World world;
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretched();
    Trace trace;
    auto makeSurface = [&](const std::string& name, SceneObject* parent) {
        SceneObject* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0, 0}, {400, 400});
        auto* s = o->AddComponent<InputSurface>();
        s->Pressed.Add([&trace, name] { trace.push_back(name); });
        return s;
    };
    InputSurface* early = makeSurface("early", canvas);
    SceneObject* group = world.CreateObject("group", canvas);
    group->AddComponent<RectTransform>()->SetStretched();
    InputSurface* child = makeSurface("child", group);
    // Added last on purpose: if creation order decided, this surface would lie above the child's
    // and take the first press.
    InputSurface* parentSurface = group->AddComponent<InputSurface>(); // created after its child
    parentSurface->Pressed.Add([&trace] { trace.push_back("group"); });
    const Vector2 center = early->ScreenCenter();
    // Press and release go through in the same tick, so the next call starts with no pointer held
    // down.
    auto press = [&] {
        world.GetInput().Queue(PointerAction::Press, center);
        world.GetInput().Queue(PointerAction::Release, center);
        world.Tick(1.0 / 60);
    };
    press();
    child->Object().SetShown(false);
    // With the child hidden the press falls to the group's own surface, which still lies above
    // early because the group is the later sibling.
    press();
    child->Object().SetShown(true);
    early->Object().SetParent(group); // now the last child of group
    // As the last child of the group, early now lies above both the group's surface and the child,
    // which is visible again.
    press();
    EXPECT_EQ(trace, (Trace{"child", "group", "early"}));
}

} // namespace
} // namespace ringside
