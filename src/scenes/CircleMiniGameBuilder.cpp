#include "scenes/CircleMiniGameBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <string>

namespace ringside {
namespace {
// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
// Size 1 of the shape and the rings: a disc, or a bar whose locked side stays as thick as this.
constexpr float kFullSize = 760.0f;
constexpr float kBarThickness = 220.0f;

Transform* Shape(World& world, const std::string& name, SceneObject* parent, const char* sprite,
                 Color color) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretched();
    auto* image = o->AddComponent<Image>();
    image->Sprite = sprite;
    image->Tint = color;
    return &o->GetTransform();
}
} // namespace

CircleMiniGame* BuildCircleMiniGame(World& world, const FightSceneTuning& tuning, CircleForm form) {
    const std::string prefix = form == CircleForm::Rise    ? "CircleRise"
                               : form == CircleForm::Widen ? "CircleWiden"
                                                           : "Circle";
    const Vector2 size = form == CircleForm::Rise    ? Vector2{kBarThickness, kFullSize}
                         : form == CircleForm::Widen ? Vector2{kFullSize, kBarThickness}
                                                     : Vector2{kFullSize, kFullSize};
    // A disc's rings are rings; a bar's are frames of the bar's outline.
    const bool bar = form != CircleForm::Circle;

    SceneObject* root = world.CreateObject(prefix + "MiniGame");
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortOrder = 0; // created after the fight canvas, so drawn above it
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject(prefix + "ClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, kCatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    SceneObject* parent = world.CreateObject(prefix + "Parent", root);
    parent->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    SceneObject* hint = world.CreateObject(prefix + "Hint", parent);
    hint->AddComponent<RectTransform>()->SetCentered({0.5f, 0.0f}, {0.0f, -70.0f}, {700.0f, 80.0f});
    auto* label = hint->AddComponent<TextLabel>();
    label->Text = "HOLD";
    label->Size = 56.0f;
    label->TextColor = tuning.NotBadColor;

    auto* circle = root->AddComponent<CircleMiniGame>();
    circle->Lock_X_Axis = form == CircleForm::Rise;
    circle->Lock_Y_Axis = form == CircleForm::Widen;
    const char* ring = bar ? "Frame" : "Ring";
    circle->PerfectTransform = Shape(world, prefix + "PerfectRing", parent, ring, tuning.PerfectColor);
    circle->GoodTransform = Shape(world, prefix + "GoodRing", parent, ring, tuning.GoodColor);
    circle->MinTransform = Shape(world, prefix + "MinRing", parent, ring, tuning.NotBadColor);
    // The growing shape is drawn after the opaque rings, or the hold would show no progress; half
    // transparent white, so each ring keeps its grade colour under it.
    circle->CurrentTransform =
        Shape(world, prefix + "Shape", parent, bar ? "" : "Circle", {1.0f, 1.0f, 1.0f, 0.5f});
    circle->CircleParent = &parent->GetTransform();
    circle->ClickCatcher = catcher;
    circle->CurrentCanvasGroup = group;
    circle->CurCanv = canvas;
    circle->AllDificulties = tuning.CircleDifficulties;
    surface->Pressed.Add(circle, &CircleMiniGame::StartHold);
    surface->Released.Add(circle, &CircleMiniGame::StopHold);
    return circle;
}

} // namespace ringside
