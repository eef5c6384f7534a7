#include "scenes/LeftToRightMiniGameBuilder.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/World.h"
#include "scenes/InterfaceParts.h"

namespace ringside {
namespace {
using namespace ui;

// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
constexpr Vector2 kBarSize{900.0f, 90.0f};
// The stick travels between these local x; a zone centre of 0 or 1 sits at the same ends.
constexpr float kTravelHalf = 420.0f;
// A zone picture of x scale 1 spans 0.14 (perfect) or 0.13 (good) of the travel, matching the
// intervals the game grades.
constexpr float kPerfectWidth = 0.14f * 2.0f * kTravelHalf;
constexpr float kGoodWidth = 0.13f * 2.0f * kTravelHalf;

Transform* Zone(World& world, const std::string& name, SceneObject* parent, Vector2 size, Color color) {
    SceneObject* o = Centered(world, name, parent, {0.0f, 0.0f}, size);
    Paint(o, color);
    return &o->GetTransform();
}
} // namespace

LeftToRightMiniGame* BuildLeftToRightMiniGame(World& world, const FightSceneTuning& tuning) {
    const MiniGameLayer layer =
        MiniGameOverlay(world, "LeftToRightMiniGame", "LeftToRightClickCatcher", kCatcherTopInset);
    SceneObject* root = layer.Root;

    SceneObject* bar = Centered(world, "LeftToRightBar", root, {0.0f, -120.0f}, kBarSize);
    Paint(bar, {0.1f, 0.1f, 0.14f, 0.85f});

    auto* game = root->AddComponent<LeftToRightMiniGame>();
    game->GoodZoneTransform =
        Zone(world, "LeftToRightGoodZone", bar, {kGoodWidth, kBarSize.y}, tuning.GoodColor);
    game->PerfectZoneTransform =
        Zone(world, "LeftToRightPerfectZone", bar, {kPerfectWidth, kBarSize.y}, tuning.PerfectColor);
    game->Stick = Zone(world, "LeftToRightStick", bar, {18.0f, kBarSize.y + 50.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    game->StickTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->PerfectZoneTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->GoodZoneTransformMaxPos = {-kTravelHalf, kTravelHalf};
    game->AnimTransform = &bar->GetTransform();
    game->ClickCatcher = layer.Catcher;
    game->CurrentCanvasGroup = layer.Group;
    game->CurCanv = layer.Layer;
    game->AllDificulties = tuning.LeftToRightDifficulties;
    layer.Surface->Tapped.Add(game, &LeftToRightMiniGame::PlayerClicked);
    return game;
}

} // namespace ringside
