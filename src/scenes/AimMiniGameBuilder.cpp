#include "scenes/AimMiniGameBuilder.h"

#include "minigames/AimMiniGame.h"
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
constexpr Vector2 kAimSize{220.0f, 220.0f};
constexpr float kAimLabelSize = 44.0f;
} // namespace

AimMiniGame* BuildAimMiniGame(World& world, const FightSceneTuning& tuning) {
    SceneObject* root = world.CreateObject("AimMiniGame");
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SortOrder = 0; // created after the fight canvas, so drawn above it
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject("AimClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, kCatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    // The aim wanders and pulses; its child takes the feedback pulse so the two scales never fight.
    SceneObject* aimObject = world.CreateObject("Aim", root);
    aimObject->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 0.0f}, kAimSize);
    SceneObject* pulse = world.CreateObject("AimPulse", aimObject);
    pulse->AddComponent<RectTransform>()->SetStretched();
    auto* image = pulse->AddComponent<Image>();
    image->Sprite = "AimRing";
    image->Tint = tuning.NotBadColor;
    SceneObject* labelObject = world.CreateObject("AimText", pulse);
    labelObject->AddComponent<RectTransform>()->SetStretched();
    auto* label = labelObject->AddComponent<TextLabel>();
    label->Text = "NOT BAD";
    label->Size = kAimLabelSize;
    label->TextColor = tuning.NotBadColor;

    auto* aim = root->AddComponent<AimMiniGame>();
    aim->ClickCatcher = catcher;
    aim->CurrentCanvasGroup = group;
    aim->CurCanv = canvas;
    aim->AllDificulties = tuning.AimDifficulties;
    aim->Aim_Parent = &aimObject->GetTransform();
    aim->AnimTransform = &pulse->GetTransform();
    aim->AimText = label;
    aim->Aim_Image = image;
    aim->NormalColor = tuning.NotBadColor;
    aim->GoodColor = tuning.GoodColor;
    aim->PerfectColor = tuning.PerfectColor;
    surface->Tapped.Add(aim, &AimMiniGame::PlayerClicked);
    return aim;
}

} // namespace ringside
