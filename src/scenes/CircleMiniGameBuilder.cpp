#include "scenes/CircleMiniGameBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

namespace ringside {
namespace {
// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
// Size 1 of the shape and the rings.
constexpr Vector2 kCircleSize{760.0f, 760.0f};

Transform* Disc(World& world, const std::string& name, SceneObject* parent, const char* sprite, Color color) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretched();
    auto* image = o->AddComponent<Image>();
    image->Sprite = sprite;
    image->Tint = color;
    return &o->GetTransform();
}
} // namespace

CircleMiniGame* BuildCircleMiniGame(World& world, const FightSceneTuning& tuning) {
    SceneObject* root = world.CreateObject("CircleMiniGame");
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortOrder = 0; // created after the fight canvas, so drawn above it
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject("CircleClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, kCatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    SceneObject* parent = world.CreateObject("CircleParent", root);
    parent->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 0.0f}, kCircleSize);
    SceneObject* hint = world.CreateObject("CircleHint", parent);
    hint->AddComponent<RectTransform>()->SetCentered({0.5f, 0.0f}, {0.0f, -70.0f}, {700.0f, 80.0f});
    auto* label = hint->AddComponent<TextLabel>();
    label->Text = "HOLD";
    label->Size = 56.0f;
    label->TextColor = tuning.NotBadColor;

    auto* circle = root->AddComponent<CircleMiniGame>();
    // The shape lies under the rings, so every ring stays readable while it grows past them.
    circle->CurrentTransform = Disc(world, "CircleShape", parent, "Circle",
                                    {tuning.GoodColor.r, tuning.GoodColor.g, tuning.GoodColor.b, 0.55f});
    circle->PerfectTransform = Disc(world, "CirclePerfectRing", parent, "Ring", tuning.PerfectColor);
    circle->GoodTransform = Disc(world, "CircleGoodRing", parent, "Ring", tuning.GoodColor);
    circle->MinTransform = Disc(world, "CircleMinRing", parent, "Ring", tuning.NotBadColor);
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
