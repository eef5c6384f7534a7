#include "scenes/AimPundulumMiniGameBuilder.h"

#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

namespace ringside {
namespace {
constexpr float kCatcherTopInset = 200.0f;
constexpr Vector2 kPendulumSize{700.0f, 700.0f};

Image* ZoneHalf(World& world, SceneObject* parent, const std::string& name, Color color, bool clockwise) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretched();
    auto* image = o->AddComponent<Image>();
    image->Tint = color;
    image->Method = FillMethod::Radial360;
    image->Origin = FillOrigin::Top;
    image->Clockwise = clockwise;
    image->SetFillAmount(0.0f);
    return image;
}
} // namespace

AimPundulumMiniGame* BuildAimPundulumMiniGame(World& world) {
    SceneObject* root = world.CreateObject("AimPundulumMiniGame");
    root->AddComponent<RectTransform>()->SetStretched();
    auto* canvas = root->AddComponent<Canvas>();
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject("PundulumClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, kCatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    SceneObject* picture = world.CreateObject("PundulumPicture", root);
    picture->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {}, kPendulumSize);
    SceneObject* scaleAim = world.CreateObject("PundulumScaleAim", picture);
    scaleAim->AddComponent<RectTransform>()->SetStretched();
    const Color good{1.0f, 0.72f, 0.1f, 0.8f};
    const Color perfect{0.25f, 1.0f, 0.35f, 0.9f};

    auto* pendulum = root->AddComponent<AimPundulumMiniGame>();
    pendulum->FillGoodR = ZoneHalf(world, scaleAim, "FillGoodR", good, true);
    pendulum->FillGoodL = ZoneHalf(world, scaleAim, "FillGoodL", good, false);
    pendulum->FillPerfectR = ZoneHalf(world, scaleAim, "FillPerfectR", perfect, true);
    pendulum->FillPerfectL = ZoneHalf(world, scaleAim, "FillPerfectL", perfect, false);
    SceneObject* pivot = world.CreateObject("PundulumStickPivot", picture);
    pivot->AddComponent<RectTransform>()->SetCentered({0.5f, 0.0f}, {}, {0.0f, 0.0f});
    SceneObject* stick = world.CreateObject("PundulumStick", pivot);
    stick->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {0.0f, 300.0f}, {24.0f, 600.0f});
    stick->AddComponent<Image>()->Tint = {1.0f, 1.0f, 1.0f, 1.0f};
    SceneObject* number = world.CreateObject("PundulumDamageNumber", picture);
    number->AddComponent<RectTransform>()->SetCentered({0.5f, 0.0f}, {0.0f, -80.0f}, {300.0f, 100.0f});
    auto* label = number->AddComponent<TextLabel>();
    label->Size = 80.0f;

    pendulum->ClickCatcher = catcher;
    pendulum->CurrentCanvasGroup = group;
    pendulum->CurCanv = canvas;
    pendulum->AnimTransform = &picture->GetTransform();
    pendulum->StickRotParent = &pivot->GetTransform();
    pendulum->ScaleAim = &scaleAim->GetTransform();
    pendulum->DamageNumber = label;
    pendulum->DefaultAimPos = {0.0f, 0.0f, 0.0f};
    pendulum->BonusLevelAimPos = {0.0f, -260.0f, 0.0f};
    if (std::string error = LoadAimPundulumMiniGameDifficulties("minigames/pendulum_difficulty.json",
                                                                pendulum->AllDificulties);
        !error.empty()) {
        Log::Error(error);
    }
    surface->Tapped.Add(pendulum, &AimPundulumMiniGame::PlayerClicked);
    return pendulum;
}

} // namespace ringside
