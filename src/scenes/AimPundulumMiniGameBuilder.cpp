#include "scenes/AimPundulumMiniGameBuilder.h"

#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "scenes/InterfaceParts.h"

namespace ringside {
namespace {
using namespace ui;

// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
// The swing's disc; the pivot sits at its centre, so the zones' radial fills meet the stick there.
constexpr Vector2 kPictureCenter{0.0f, -120.0f};
constexpr Vector2 kDiscSize{720.0f, 720.0f};
constexpr Vector2 kStickSize{26.0f, 330.0f};
constexpr Vector2 kKnobSize{90.0f, 90.0f};
constexpr Vector2 kNumberCenter{0.0f, -110.0f};
constexpr Vector2 kNumberSize{320.0f, 110.0f};
constexpr float kNumberFontSize = 90.0f;

Image* Disc(World& world, SceneObject* parent, const std::string& name, Color color, FillOrigin origin,
            bool clockwise, float fill) {
    Image* image = Paint(Full(world, name, parent), color, kCircle);
    image->Method = FillMethod::Radial360;
    image->Origin = origin;
    image->Clockwise = clockwise;
    image->SetFillAmount(fill);
    return image;
}
} // namespace

AimPundulumMiniGame* BuildAimPundulumMiniGame(World& world, const FightSceneTuning& tuning) {
    const MiniGameLayer layer =
        MiniGameOverlay(world, "AimPundulumMiniGame", "PundulumClickCatcher", kCatcherTopInset);
    SceneObject* root = layer.Root;

    // The picture takes the feedback bounce and moves to its bonus-level place as a whole.
    SceneObject* picture = Centered(world, "PundulumPicture", root, kPictureCenter, kDiscSize);
    // The upper half disc the stick sweeps, then the good zone under the perfect one.
    Disc(world, picture, "PundulumSwing", {0.05f, 0.05f, 0.1f, 0.55f}, FillOrigin::Left, true, 0.5f);
    auto* pendulum = root->AddComponent<AimPundulumMiniGame>();
    const Color good = WithAlpha(tuning.GoodColor, 0.85f);
    const Color perfect = WithAlpha(tuning.PerfectColor, 0.95f);
    pendulum->FillGoodR = Disc(world, picture, "FillGoodR", good, FillOrigin::Top, true, 0.0f);
    pendulum->FillGoodL = Disc(world, picture, "FillGoodL", good, FillOrigin::Top, false, 0.0f);
    pendulum->FillPerfectR = Disc(world, picture, "FillPerfectR", perfect, FillOrigin::Top, true, 0.0f);
    pendulum->FillPerfectL = Disc(world, picture, "FillPerfectL", perfect, FillOrigin::Top, false, 0.0f);

    // The pivot is a point at the disc's centre; the stick stands on it, pointing up at rotation 0.
    SceneObject* pivot = Centered(world, "PundulumStickPivot", picture, {}, {0.0f, 0.0f});
    SceneObject* stick = Centered(world, "PundulumStick", pivot, {0.0f, 0.5f * kStickSize.y}, kStickSize);
    Paint(stick, tuning.NotBadColor);
    SceneObject* knob = Centered(world, "PundulumScaleAim", picture, {}, kKnobSize);
    Paint(knob, tuning.NotBadColor, kCircle);

    SceneObject* number = Centered(world, "PundulumDamageNumber", picture, kNumberCenter, kNumberSize);
    TextLabel* label = Text(number, "", kNumberFontSize, tuning.NotBadColor);

    pendulum->ClickCatcher = layer.Catcher;
    pendulum->CurrentCanvasGroup = layer.Group;
    pendulum->CurCanv = layer.Layer;
    pendulum->AllDificulties = tuning.PendulumDifficulties;
    pendulum->AnimTransform = &picture->GetTransform();
    pendulum->StickRotParent = &pivot->GetTransform();
    pendulum->ScaleAim = &knob->GetTransform();
    pendulum->DamageNumber = label;
    pendulum->DefaultAimPos = {0.0f, 0.0f, 0.0f};
    pendulum->BonusLevelAimPos = {0.0f, -260.0f, 0.0f};
    layer.Surface->Tapped.Add(pendulum, &AimPundulumMiniGame::PlayerClicked);
    return pendulum;
}

} // namespace ringside
