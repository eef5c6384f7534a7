#include "platform/engine/World.h"
#include "engine/Recorder.h"
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::AddRecorder;
using testing::Recorder;
using testing::Trace;

class RecordingAnimator : public Animator {
public:
    Trace* Out = nullptr;
    std::string Name = "animator";
    void Advance(double) override { Out->push_back(Name); }
};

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

} // namespace
} // namespace ringside
