#include "scenes/SlowMoDodgeUIBuilder.h"

#include "core/GameController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"

namespace ringside {
namespace {
constexpr const char* kTapToDodgeTerm = "TapToDodge";

SceneObject* Box(World& world, const std::string& name, SceneObject* parent, Vector2 center, Vector2 size,
                 Color color) {
    SceneObject* o = world.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, center, size);
    o->AddComponent<Image>()->Tint = color;
    return o;
}
} // namespace

SlowMoDodgeUI* BuildSlowMoDodgeUI(World& world, const FightSceneTuning& tuning, GameController& gc,
                                  Animator& enemyAnimator) {
    const SlowMoDodgeTuning& t = tuning.SlowMoDodge;
    SceneObject* root = world.CreateObject("SlowMoDodgeUI");
    root->AddComponent<RectTransform>()->SetStretched();
    root->AddComponent<Canvas>()->SortOrder = 0; // created after the fight canvas, so drawn above it
    auto* group = root->AddComponent<CanvasGroup>();

    SceneObject* catcher = world.CreateObject("SlowMoDodgeClickCatcher", root);
    catcher->AddComponent<RectTransform>()->SetStretched(0.0f, 0.0f, 0.0f, t.CatcherTopInset);
    auto* surface = catcher->AddComponent<InputSurface>();

    SceneObject* bar = Box(world, "SlowMoDodgeBar", root, t.BarCenter, t.BarSize, {0.1f, 0.1f, 0.14f, 0.85f});
    // At x scale 1 the zone picture spans exactly the stick positions that dodge.
    const float zoneWidth = 2.0f * t.ZoneHalfWidthPerScale * 2.0f * t.TravelHalf;
    SceneObject* zone =
        Box(world, "SlowMoDodgeWinZone", bar, {0.0f, 0.0f}, {zoneWidth, t.BarSize.y}, tuning.PerfectColor);
    SceneObject* stick =
        Box(world, "SlowMoDodgeStick", bar, {0.0f, 0.0f}, t.StickSize, {1.0f, 1.0f, 1.0f, 1.0f});

    SceneObject* timeBar =
        Box(world, "SlowMoDodgeTimeBar", root, t.TimeBarCenter, t.TimeBarSize, {0.1f, 0.1f, 0.14f, 0.85f});
    SceneObject* filling = world.CreateObject("SlowMoDodgeTimeFill", timeBar);
    filling->AddComponent<RectTransform>()->SetStretched();
    auto* fill = filling->AddComponent<Image>();
    fill->Tint = tuning.GoodColor;
    fill->Method = FillMethod::Horizontal;
    fill->Origin = FillOrigin::Left;

    SceneObject* textObject = world.CreateObject("SlowMoDodgeText", root);
    textObject->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, t.TextCenter, t.TextSize);
    auto* text = textObject->AddComponent<TextLabel>();
    text->Text = Localization::Instance().Translate(kTapToDodgeTerm);
    text->Size = t.TextFontSize;
    text->TextColor = tuning.NotBadColor;

    auto* overlay = root->AddComponent<SlowMoDodgeUI>();
    overlay->CurrenCanvasGroup = group;
    overlay->ClickCatcher = catcher;
    overlay->FillingImage = fill;
    overlay->Stick = &stick->GetTransform();
    overlay->StickTransformMaxPos = {-t.TravelHalf, t.TravelHalf};
    overlay->WinZoneTransform = &zone->GetTransform();
    overlay->WinZineTransformMaxPos = {-t.TravelHalf, t.TravelHalf};
    overlay->ZoneCentreRange = t.ZoneCentreRange;
    overlay->ZoneScaleRange = t.ZoneScaleRange;
    overlay->ZoneHalfWidthPerScale = t.ZoneHalfWidthPerScale;
    overlay->StickSpeedRange = t.StickSpeedRange;
    overlay->TimeBarSeconds = t.TimeBarSeconds;
    surface->Tapped.Add([overlay] { overlay->PlayerClicked(false); }, overlay);

    // The scene's binding: the enemy's slow-motion mark starts a run while its flag is selected.
    const auto flag = static_cast<std::size_t>(t.DodgeFlag);
    if (gc.DodgeFlagsStartedByScene.size() <= flag) {
        gc.DodgeFlagsStartedByScene.resize(flag + 1, false);
    }
    gc.DodgeFlagsStartedByScene[flag] = true;
    GameController* controller = &gc;
    enemyAnimator.AddEventHandler(
        "StartSlow",
        [overlay, controller, flag](int) {
            if (flag < controller->WhichDodgeMiniGameUse.size() && controller->WhichDodgeMiniGameUse[flag]) {
                overlay->StartAction();
            }
        },
        overlay);
    return overlay;
}

} // namespace ringside
