/*
 * Sends pointer events through a World and checks which InputSurface reacts. The surfaces overlap
 * at one centre point, so a press there could hit several, and listeners append to a trace that
 * shows who was hit and in what order. Queue only stores an event; the surfaces react during
 * world.Tick, so each check comes after a tick.
 */
#include "platform/engine/Canvas.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside {
namespace {

using Trace = std::vector<std::string>;

TEST(Input, SurfacesGetPressReleaseAndTapByTheirKind) {
    World world;
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->SetStretched();
    // Same size and same centre for each surface, so only their order and whether they are shown
    // decide which one is hit.
    auto makeSurface = [&](const std::string& name, bool button) {
        SceneObject* o = world.CreateObject(name, canvas);
        o->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0, 0}, {400, 400});
        auto* s = o->AddComponent<InputSurface>();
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
    // All three events are handled in the one tick below. The tap hides the catcher before the
    // third is reached, so the target has to be chosen at delivery, not when the event is queued.
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, center);
    world.GetInput().Queue(PointerAction::Press, center); // now reaches the surface below
    world.Tick(1.0 / 60);
    // A surface that is no button taps on the press itself: "below.tap" appears although that
    // press has no release yet.
    EXPECT_EQ(trace, (Trace{"press", "tap", "below.tap"}));

    // The catcher is already hidden by its tap, so this leaves the button as the only surface at
    // the centre.
    below->Object().SetShown(false);
    InputSurface* button = makeSurface("button", true);
    trace.clear();
    button->Tapped.Add([&] { trace.push_back("click"); });
    world.GetInput().Queue(PointerAction::Release, center); // finish the earlier press
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, {center.x + 1000, center.y}); // released off the button
    world.GetInput().Queue(PointerAction::Press, center);
    world.GetInput().Queue(PointerAction::Release, center);
    world.Tick(1.0 / 60);
    // A button taps on release, and only if the release lands on it: of the two presses, the one
    // released 1000 to the side gives nothing.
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
        // The name is captured by copy because the listener outlives this call and the parameter
        // with it.
        s->Pressed.Add([&trace, name] { trace.push_back(name); });
        return s;
    };
    InputSurface* early = makeSurface("early", canvas);
    SceneObject* group = world.CreateObject("group", canvas);
    group->AddComponent<RectTransform>()->SetStretched();
    InputSurface* child = makeSurface("child", group);
    InputSurface* parentSurface = group->AddComponent<InputSurface>(); // created after its child
    parentSurface->Pressed.Add([&trace] { trace.push_back("group"); });
    const Vector2 center = early->ScreenCenter();
    // The release leaves the pointer up for the next round, and the tick delivers before the
    // caller changes the hierarchy again.
    auto press = [&] {
        world.GetInput().Queue(PointerAction::Press, center);
        world.GetInput().Queue(PointerAction::Release, center);
        world.Tick(1.0 / 60);
    };
    press();
    child->Object().SetShown(false);
    press();
    child->Object().SetShown(true);
    early->Object().SetParent(group); // now the last child of group
    press();
    // First the child wins, over its parent's surface and over "early", whose branch comes before
    // the group. With the child hidden the group's own surface is hit. Finally "early", moved in
    // as last child, covers the child shown again.
    EXPECT_EQ(trace, (Trace{"child", "group", "early"}));
}

} // namespace
} // namespace ringside
