/*
 * Builds the slow-motion dodge overlay and connects it to the fight. The objects are made first,
 * then handed to one SlowMoDodgeUI component on the root together with the tuned ranges. Last come
 * the two ways in: a tap on the catcher goes to the component, and the enemy animator's event
 * starts a run if the controller has this dodge selected at that moment.
 */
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
#include "scenes/InterfaceParts.h"

namespace ringside {
namespace {
using namespace ui;

constexpr const char* kTapToDodgeTerm = "TapToDodge";

// Makes a plainly coloured box, placed by its centre; the bar, zone, stick and time bar are all
// made this way.
SceneObject* Plate(World& world, const std::string& name, SceneObject* parent, Vector2 center, Vector2 size,
                   Color color) {
    SceneObject* o = Centered(world, name, parent, center, size);
    Paint(o, color);
    return o;
}
} // namespace

SlowMoDodgeUI* BuildSlowMoDodgeUI(World& world, const FightSceneTuning& tuning, GameController& gc,
                                  Animator& enemyAnimator) {
    const SlowMoDodgeTuning& t = tuning.SlowMoDodge;
    const MiniGameLayer layer =
        MiniGameOverlay(world, "SlowMoDodgeUI", "SlowMoDodgeClickCatcher", t.CatcherTopInset);
    SceneObject* root = layer.Root;

    SceneObject* bar =
        Plate(world, "SlowMoDodgeBar", root, t.BarCenter, t.BarSize, t.BarColor);
    // At x scale 1 the zone picture spans exactly the stick positions that dodge.
    const float zoneWidth = 2.0f * t.ZoneHalfWidthPerScale * 2.0f * t.TravelHalf;
    // With a half width of 0.065 per scale and a travel half of 420, the width is 2 * 0.065 * 840
    // = 109.2, or 54.6 to each side of the zone's centre. Changing either value resizes the
    // picture with it.
    SceneObject* zone =
        Plate(world, "SlowMoDodgeWinZone", bar, {0.0f, 0.0f}, {zoneWidth, t.BarSize.y}, tuning.PerfectColor);
    // The stick is a child of the bar and starts at its middle, like the zone, so the x positions
    // of both are measured from the same point.
    SceneObject* stick =
        Plate(world, "SlowMoDodgeStick", bar, {0.0f, 0.0f}, t.StickSize, t.StickColor);

    SceneObject* timeBar =
        Plate(world, "SlowMoDodgeTimeBar", root, t.TimeBarCenter, t.TimeBarSize, t.TimeBarColor);
    Image* fill = Fill(Full(world, "SlowMoDodgeTimeFill", timeBar), tuning.GoodColor, FillMethod::Horizontal,
                       FillOrigin::Left);

    Text(Centered(world, "SlowMoDodgeText", root, t.TextCenter, t.TextSize),
         Localization::Instance().Translate(kTapToDodgeTerm), t.TextFontSize, tuning.NotBadColor);

    auto* overlay = root->AddComponent<SlowMoDodgeUI>();
    overlay->CurrenCanvasGroup = layer.Group;
    overlay->ClickCatcher = layer.Catcher;
    overlay->FillingImage = fill;
    overlay->Stick = &stick->GetTransform();
    // Stick and zone get the same limits, -420 to 420 by default. The zone's width above is worked
    // out from this same travel, so the picture and the limits have to change together.
    overlay->StickTransformMaxPos = {-t.TravelHalf, t.TravelHalf};
    overlay->WinZoneTransform = &zone->GetTransform();
    overlay->WinZineTransformMaxPos = {-t.TravelHalf, t.TravelHalf};
    overlay->ZoneCentreRange = t.ZoneCentreRange;
    overlay->ZoneScaleRange = t.ZoneScaleRange;
    overlay->ZoneHalfWidthPerScale = t.ZoneHalfWidthPerScale;
    overlay->StickSpeedRange = t.StickSpeedRange;
    overlay->TimeBarSeconds = t.TimeBarSeconds;
    layer.Surface->Tapped.Add([overlay] { overlay->PlayerClicked(false); }, overlay);

    // The scene's binding: the enemy's slow-motion mark starts a run while its flag is selected.
    const auto flag = static_cast<std::size_t>(t.DodgeFlag);
    // The flag is an index, so the list needs flag + 1 entries: flag 2 on an empty list gives
    // three, the first two false. A list that is long enough keeps its size, and entries set by
    // others are kept.
    if (gc.DodgeFlagsStartedByScene.size() <= flag) {
        gc.DodgeFlagsStartedByScene.resize(flag + 1, false);
    }
    gc.DodgeFlagsStartedByScene[flag] = true;
    GameController* controller = &gc;
    // The selection is read each time the event arrives, so a dodge chosen later takes effect
    // without building again. The size is tested first because the selection list may be shorter
    // than the flag. The handler holds plain pointers, so the overlay and the controller must
    // still exist when it is called; the tuning need not, as the flag is copied.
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
