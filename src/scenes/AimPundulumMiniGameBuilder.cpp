/*
 * Builds the pendulum's picture from filled discs, a stick on a pivot, a knob and a number, and
 * hands the parts to one AimPundulumMiniGame on the overlay's root. The parts are created from
 * back to front, so their order decides what covers what. They all sit under the picture, so
 * moving or scaling it carries the whole drawing along. The tap is bound last, when the fields are
 * set.
 */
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

// A circle drawn as a pie slice that starts at `origin` and covers the share `fill` of a full
// turn. The swing starts at the left and runs clockwise for 0.5, over the top to the right: the
// upper half.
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
    const PendulumLayout& l = tuning.Pendulum;
    const MiniGameLayer layer =
        MiniGameOverlay(world, "AimPundulumMiniGame", "PundulumClickCatcher", l.CatcherTopInset);
    SceneObject* root = layer.Root;

    // The picture takes the feedback bounce and moves to its bonus-level place as a whole.
    SceneObject* picture = Centered(world, "PundulumPicture", root, l.PictureCenter, l.DiscSize);
    // The upper half disc the stick sweeps, then the good zone under the perfect one.
    Disc(world, picture, "PundulumSwing", l.SwingColor, FillOrigin::Left, true, 0.5f);
    auto* pendulum = root->AddComponent<AimPundulumMiniGame>();
    const Color good = WithAlpha(tuning.GoodColor, l.GoodAlpha);
    const Color perfect = WithAlpha(tuning.PerfectColor, l.PerfectAlpha);
    // Both halves of a zone start at the top and run opposite ways, so equal fills mirror each
    // other: 0.1 on each covers 36 degrees either side of the upright. At 0 nothing shows yet.
    pendulum->FillGoodR = Disc(world, picture, "FillGoodR", good, FillOrigin::Top, true, 0.0f);
    pendulum->FillGoodL = Disc(world, picture, "FillGoodL", good, FillOrigin::Top, false, 0.0f);
    pendulum->FillPerfectR = Disc(world, picture, "FillPerfectR", perfect, FillOrigin::Top, true, 0.0f);
    pendulum->FillPerfectL = Disc(world, picture, "FillPerfectL", perfect, FillOrigin::Top, false, 0.0f);

    // The pivot is a point at the disc's centre; the stick stands on it, pointing up at rotation 0.
    SceneObject* pivot = Centered(world, "PundulumStickPivot", picture, {}, {0.0f, 0.0f});
    // Raised by half its length, the stick has its lower end on the pivot: if it is 200 long, its
    // centre lies 100 above. Turning the pivot thus swings it about that end.
    SceneObject* stick = Centered(world, "PundulumStick", pivot, {0.0f, 0.5f * l.StickSize.y}, l.StickSize);
    Paint(stick, tuning.NotBadColor);
    SceneObject* knob = Centered(world, "PundulumScaleAim", picture, {}, l.KnobSize);
    Paint(knob, tuning.NotBadColor, kCircle);

    SceneObject* number = Box(world, "PundulumDamageNumber", picture, l.Number);
    TextLabel* label = Text(number, "", l.Number.FontSize, tuning.NotBadColor);

    pendulum->ClickCatcher = layer.Catcher;
    pendulum->CurrentCanvasGroup = layer.Group;
    pendulum->CurCanv = layer.Layer;
    pendulum->AllDificulties = tuning.PendulumDifficulties;
    pendulum->AnimTransform = &picture->GetTransform();
    pendulum->StickRotParent = &pivot->GetTransform();
    pendulum->ScaleAim = &knob->GetTransform();
    pendulum->DamageNumber = label;
    pendulum->DefaultAimPos = {0.0f, 0.0f, 0.0f};
    pendulum->BonusLevelAimPos = {l.BonusLevelOffset.x, l.BonusLevelOffset.y, 0.0f};
    layer.Surface->Tapped.Add(pendulum, &AimPundulumMiniGame::PlayerClicked);
    return pendulum;
}

} // namespace ringside
