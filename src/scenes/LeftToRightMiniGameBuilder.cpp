/*
 * Assembles the left-to-right mini-game from the shared overlay, a bar and three pictures on it,
 * then hands their transforms to the game component on the overlay's root. Widths and end
 * positions come from the same half travel, so pictures and movement share one scale. Taps on the
 * catcher go to the component's PlayerClicked.
 */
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

// A zone picture of x scale 1 spans this part of the travel, matching the intervals the game grades.
constexpr float kPerfectPart = 0.14f;
// With a half travel of 420 the travel is 840, so the good picture is 109.2 wide and the perfect
// one 117.6.
constexpr float kGoodPart = 0.13f;

// Each picture starts at the bar's centre; the transform is returned because that is what the
// game's fields hold.
Transform* Zone(World& world, const std::string& name, SceneObject* parent, Vector2 size, Color color) {
    SceneObject* o = Centered(world, name, parent, {0.0f, 0.0f}, size);
    Paint(o, color);
    return &o->GetTransform();
}
} // namespace

LeftToRightMiniGame* BuildLeftToRightMiniGame(World& world, const FightSceneTuning& tuning) {
    const LeftToRightLayout& l = tuning.LeftToRight;
    const MiniGameLayer layer =
        MiniGameOverlay(world, "LeftToRightMiniGame", "LeftToRightClickCatcher", l.CatcherTopInset);
    SceneObject* root = layer.Root;

    SceneObject* bar = Centered(world, "LeftToRightBar", root, l.BarCenter, l.BarSize);
    Paint(bar, l.BarColor);
    const float travel = 2.0f * l.TravelHalf;

    auto* game = root->AddComponent<LeftToRightMiniGame>();
    // Good zone, perfect zone, stick: later siblings draw over earlier ones, so the stick stays
    // visible over both zones.
    game->GoodZoneTransform =
        Zone(world, "LeftToRightGoodZone", bar, {kGoodPart * travel, l.BarSize.y}, tuning.GoodColor);
    game->PerfectZoneTransform =
        Zone(world, "LeftToRightPerfectZone", bar, {kPerfectPart * travel, l.BarSize.y}, tuning.PerfectColor);
    game->Stick =
        Zone(world, "LeftToRightStick", bar, {l.StickWidth, l.BarSize.y + l.StickOverhang}, l.StickColor);
    // All three ranges are in the bar's own coordinates and must stay equal, or the stick and the
    // zones would no longer line up.
    game->StickTransformMaxPos = {-l.TravelHalf, l.TravelHalf};
    game->PerfectZoneTransformMaxPos = {-l.TravelHalf, l.TravelHalf};
    game->GoodZoneTransformMaxPos = {-l.TravelHalf, l.TravelHalf};
    game->AnimTransform = &bar->GetTransform();
    game->ClickCatcher = layer.Catcher;
    game->CurrentCanvasGroup = layer.Group;
    game->CurCanv = layer.Layer;
    game->AllDificulties = tuning.LeftToRightDifficulties;
    layer.Surface->Tapped.Add(game, &LeftToRightMiniGame::PlayerClicked);
    return game;
}

} // namespace ringside
