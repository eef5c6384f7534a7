/*
 * Exercises object trees through a live World: search and visibility order, copying a template,
 * and replacing one scene with another. The last two tests attach recorders that append each hook
 * to a shared trace, then compare the whole trace, so a missing, extra or reordered hook fails.
 * Set-up hooks are cleared from the trace before the step under test.
 */
#include "platform/engine/SceneObject.h"
#include "engine/Recorder.h"
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using testing::AddRecorder;
using testing::nextName;
using testing::nextTrace;
using testing::Recorder;
using testing::Trace;

TEST(SceneObject, VisibilityFindAndHierarchyOrder) {
    World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* a = world.CreateObject("a", root);
    SceneObject* a1 = world.CreateObject("a1", a);
    SceneObject* b = world.CreateObject("b", root);
    for (SceneObject* o : {root, a, a1, b}) {
        o->AddComponent<Animator>();
    }
    // The walk is depth first, with a parent before its children and siblings in creation order:
    // root, a, a1, b.
    const auto order = root->GetComponentsInChildren<Animator>();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(&order[1]->Object(), a);
    EXPECT_EQ(&order[2]->Object(), a1);
    EXPECT_EQ(&order[3]->Object(), b);
    // Hiding a leaves a1's own flag set but takes both out of the scene, so the search drops from
    // four animators to root's and b's.
    a->SetShown(false);
    EXPECT_TRUE(a1->IsShown());
    EXPECT_FALSE(a1->IsVisibleInScene());
    EXPECT_EQ(root->GetComponentsInChildren<Animator>().size(), 2u);
    world.CreateObject("a");
    EXPECT_EQ(world.Find("a"), a); // first in creation order
}

TEST(SceneObject, TemplatesCopyTheirTreeAndRedirectInnerReferences) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    Recorder* outside = AddRecorder(world, trace, "outside");
    SceneObject* templ = world.CreateTemplate("number");
    // The name is set by hand because AddRecorder would make its own object; nextTrace still
    // points at this trace from the call above.
    nextName = "top";
    auto* top = templ->AddComponent<Recorder>();
    SceneObject* child = world.CreateObject("label", templ);
    nextName = "inner";
    auto* inner = child->AddComponent<Recorder>();
    nextName = "r";
    top->Other = inner;
    inner->Other = outside;
    world.Tick(1.0 / 60);
    trace.clear();
    EXPECT_FALSE(templ->IsVisibleInScene());
    SceneObject* copy = world.Instantiate(*templ);
    // No tick follows Instantiate, so create and enable must have run inside it, parent before
    // child, and no start appears.
    EXPECT_EQ(trace, (Trace{"top.create", "top.enable", "inner.create", "inner.enable"}));
    auto* copyTop = copy->GetComponent<Recorder>();
    auto* copyInner = copy->Children().at(0)->GetComponent<Recorder>();
    EXPECT_EQ(copyTop->Other, copyInner);
    // Only references into the copied tree are redirected; one pointing outside it still names the
    // original object.
    EXPECT_EQ(copyInner->Other, outside);
}

TEST(SceneObject, SceneChangeKeepsKeptObjectsAndNotifiesAfterTheBuild) {
    Trace trace; // outlives the world, whose teardown still records hooks
    World world;
    world.RegisterScene("One", [&](World& w) { AddRecorder(w, trace, "one"); });
    world.RegisterScene("Two", [&](World& w) {
        AddRecorder(w, trace, "two");
        SceneObject* duplicate = w.CreateObject("duplicate");
        nextTrace = &trace;
        duplicate->AddComponent<Recorder>();
        w.Destroy(duplicate); // a singleton's copy removing itself during the build
    });
    world.LoadFirstScene("One");
    Recorder* kept = AddRecorder(world, trace, "kept");
    world.KeepAcrossLoads(&kept->Object());
    world.SceneLoaded.Add([&](const std::string& name) { trace.push_back("loaded " + name); });
    world.Tick(1.0 / 60);
    trace.clear();
    // The request waits until the running frame's hooks are done: one and kept get their frame
    // first, then one is torn down and Two is built.
    world.RequestScene("Two");
    world.Tick(1.0 / 60);
    EXPECT_EQ(trace, (Trace{"one.frame", "kept.frame", "one.disable", "one.destroy", "two.create",
                            "two.enable", "r.create", "r.enable", "r.disable", "r.destroy", "loaded Two"}));
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    EXPECT_EQ(world.Find("kept"), &kept->Object());
    EXPECT_EQ(world.Find("one"), nullptr);
}

} // namespace
} // namespace ringside
