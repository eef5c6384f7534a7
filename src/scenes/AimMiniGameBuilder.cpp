/*
 * Builds the aim game's objects and wires them to one AimMiniGame component on the overlay's root.
 * The objects come first, since the component is given pointers to them, and the tap is bound
 * last, when those fields are set. Ring and label start in the look of the "NOT BAD" grade.
 */
#include "scenes/AimMiniGameBuilder.h"

#include "minigames/AimMiniGame.h"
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
} // namespace

AimMiniGame* BuildAimMiniGame(World& world, const FightSceneTuning& tuning) {
    const AimLayout& l = tuning.Aim;
    const MiniGameLayer layer = MiniGameOverlay(world, "AimMiniGame", "AimClickCatcher", l.CatcherTopInset);
    SceneObject* root = layer.Root;

    // The aim wanders and pulses; its child takes the feedback pulse so the two scales never fight.
    SceneObject* aimObject = Centered(world, "Aim", root, {0.0f, 0.0f}, l.AimSize);
    SceneObject* pulse = Full(world, "AimPulse", aimObject);
    Image* image = Paint(pulse, tuning.NotBadColor, "AimRing");
    TextLabel* label = Text(Full(world, "AimText", pulse), "NOT BAD", l.LabelFontSize, tuning.NotBadColor);

    auto* aim = root->AddComponent<AimMiniGame>();
    aim->ClickCatcher = layer.Catcher;
    aim->CurrentCanvasGroup = layer.Group;
    aim->CurCanv = layer.Layer;
    aim->AllDificulties = tuning.AimDifficulties;
    // The outer object goes to Aim_Parent and the inner one to AnimTransform. Ring and label hang
    // under the inner one and so take the movement of both.
    aim->Aim_Parent = &aimObject->GetTransform();
    aim->AnimTransform = &pulse->GetTransform();
    aim->AimText = label;
    aim->Aim_Image = image;
    aim->NormalColor = tuning.NotBadColor;
    aim->GoodColor = tuning.GoodColor;
    aim->PerfectColor = tuning.PerfectColor;
    layer.Surface->Tapped.Add(aim, &AimMiniGame::PlayerClicked);
    return aim;
}

} // namespace ringside
