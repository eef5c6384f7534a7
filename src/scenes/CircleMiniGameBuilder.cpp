/*
 * Builds the overlay of one hold game, with the form choosing the name prefix, the size, the ring
 * sprite and the locked axis, while the steps stay the same for all three. MiniGameOverlay
 * supplies the root, catcher, canvas group and touch surface. A centred parent under the root
 * carries the hint, the rings and the growing shape, and the game component on the root receives
 * their transforms and the surface's press and release.
 */
#include "scenes/CircleMiniGameBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/InterfaceParts.h"

#include <string>

namespace ringside {
namespace {
using namespace ui;

// Returns the transform rather than the object, as that is what the component's ring and shape
// fields hold.
Transform* Shape(World& world, const std::string& name, SceneObject* parent, const char* sprite,
                 Color color) {
    SceneObject* o = Full(world, name, parent);
    Paint(o, color, sprite);
    return &o->GetTransform();
}
} // namespace

CircleMiniGame* BuildCircleMiniGame(World& world, const FightSceneTuning& tuning, CircleForm form) {
    const std::string prefix = form == CircleForm::Rise    ? "CircleRise"
                               : form == CircleForm::Widen ? "CircleWiden"
                                                           : "Circle";
    const CircleLayout& l = tuning.Circle;
    // With a FullSize of 760 and a BarThickness of 220, the rising bar is 220 x 760, the widening
    // bar 760 x 220 and the circle 760 x 760.
    const Vector2 size = form == CircleForm::Rise    ? Vector2{l.BarThickness, l.FullSize}
                         : form == CircleForm::Widen ? Vector2{l.FullSize, l.BarThickness}
                                                     : Vector2{l.FullSize, l.FullSize};
    // A disc's rings are rings; a bar's are frames of the bar's outline.
    const bool bar = form != CircleForm::Circle;

    const MiniGameLayer layer =
        MiniGameOverlay(world, prefix + "MiniGame", prefix + "ClickCatcher", l.CatcherTopInset);
    SceneObject* root = layer.Root;

    // The size is given only to this parent; the rings and the shape below are made without one of
    // their own.
    SceneObject* parent = Centered(world, prefix + "Parent", root, {0.0f, 0.0f}, size);
    SceneObject* hint = Box(world, prefix + "Hint", parent, l.Hint);
    Text(hint, "HOLD", l.Hint.FontSize, tuning.NotBadColor);

    auto* circle = root->AddComponent<CircleMiniGame>();
    // The locked axis must be the one that got BarThickness above: x for the rising bar, y for the
    // widening one. The circle locks neither and grows both ways.
    circle->Lock_X_Axis = form == CircleForm::Rise;
    circle->Lock_Y_Axis = form == CircleForm::Widen;
    const char* ring = bar ? "Frame" : "Ring";
    circle->PerfectTransform = Shape(world, prefix + "PerfectRing", parent, ring, tuning.PerfectColor);
    circle->GoodTransform = Shape(world, prefix + "GoodRing", parent, ring, tuning.GoodColor);
    circle->MinTransform = Shape(world, prefix + "MinRing", parent, ring, tuning.NotBadColor);
    // The growing shape is drawn after the opaque rings, or the hold would show no progress; see-through,
    // so each ring keeps its grade colour under it.
    circle->CurrentTransform = Shape(world, prefix + "Shape", parent, bar ? "" : kCircle, l.ShapeColor);
    circle->CircleParent = &parent->GetTransform();
    circle->ClickCatcher = layer.Catcher;
    circle->CurrentCanvasGroup = layer.Group;
    circle->CurCanv = layer.Layer;
    circle->AllDificulties = tuning.CircleDifficulties;
    // The two bindings belong together: without the second, a hold begun by a press would get no
    // StopHold from the surface.
    layer.Surface->Pressed.Add(circle, &CircleMiniGame::StartHold);
    layer.Surface->Released.Add(circle, &CircleMiniGame::StopHold);
    return circle;
}

} // namespace ringside
