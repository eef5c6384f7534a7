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

// Reference-layout units. The catcher leaves the health bars at the top uncovered.
constexpr float kCatcherTopInset = 200.0f;
constexpr Vector2 kAimSize{220.0f, 220.0f};
constexpr float kAimLabelSize = 44.0f;
} // namespace

AimMiniGame* BuildAimMiniGame(World& world, const FightSceneTuning& tuning) {
    const MiniGameLayer layer = MiniGameOverlay(world, "AimMiniGame", "AimClickCatcher", kCatcherTopInset);
    SceneObject* root = layer.Root;

    // The aim wanders and pulses; its child takes the feedback pulse so the two scales never fight.
    SceneObject* aimObject = Centered(world, "Aim", root, {0.0f, 0.0f}, kAimSize);
    SceneObject* pulse = Full(world, "AimPulse", aimObject);
    Image* image = Paint(pulse, tuning.NotBadColor, "AimRing");
    TextLabel* label = Text(Full(world, "AimText", pulse), "NOT BAD", kAimLabelSize, tuning.NotBadColor);

    auto* aim = root->AddComponent<AimMiniGame>();
    aim->ClickCatcher = layer.Catcher;
    aim->CurrentCanvasGroup = layer.Group;
    aim->CurCanv = layer.Layer;
    aim->AllDificulties = tuning.AimDifficulties;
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
