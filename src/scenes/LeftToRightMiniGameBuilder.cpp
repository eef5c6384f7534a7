#include "scenes/LeftToRightMiniGameBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"

namespace ringside {
namespace {
// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
constexpr Vector2 kBarSize{900.0f, 90.0f};
// The stick travels between these local x; a zone centre of 0 or 1 sits at the same ends.
constexpr float kTravelHalf = 420.0f;
// A zone picture of x scale 1 spans 0.14 (perfect) or 0.13 (good) of the travel, matching the
// intervals the game grades.
constexpr float kPerfectWidth = 0.14f * 2.0f * kTravelHalf;
constexpr float kGoodWidth = 0.13f * 2.0f * kTravelHalf;

Transform* Box(World& world, const std::string& name, SceneObject* parent, Vector2 size, Color color) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 0.0f}, size);
    o->AddComponent<Image>()->Tint = color;
    return &o->GetTransform();
}
} // namespace

LeftToRightMiniGame* BuildLeftToRightMiniGame(World& world, const FightSceneTuning& tuning) {
    SceneObject* root = world.CreateObject("LeftToRightMiniGame");
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortOrder = 0; // created after the fight canvas, so drawn above it
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject("LeftToRightClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, kCatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    SceneObject* bar = world.CreateObject("LeftToRightBar", root);
    bar->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, -120.0f}, kBarSize);
    bar->AddComponent<Image>()->Tint = {0.1f, 0.1f, 0.14f, 0.85f};

    auto* game = root->AddComponent<LeftToRightMiniGame>();
    game->GoodZoneTransform =
        Box(world, "LeftToRightGoodZone", bar, {kGoodWidth, kBarSize.y}, tuning.GoodColor);
    game->PerfectZoneTransform =
        Box(world, "LeftToRightPerfectZone", bar, {kPerfectWidth, kBarSize.y}, tuning.PerfectColor);
    game->Stick = Box(world, "LeftToRightStick", bar, {18.0f, kBarSize.y + 50.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    game->StickTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->PerfectZoneTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->GoodZoneTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->AnimTransform = &bar->GetTransform();
    game->ClickCatcher = catcher;
    game->CurrentCanvasGroup = group;
    game->CurCanv = canvas;
    game->AllDificulties = tuning.LeftToRightDifficulties;
    surface->Tapped.Add(game, &LeftToRightMiniGame::PlayerClicked);
    return game;
}

} // namespace ringside
