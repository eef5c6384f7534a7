/*
 * Runs one dodge attempt as two parallel sequences, a time bar and a stick sweeping to and fro.
 * StartAction resets the pictures and draws a win zone and sweep time, then starts both sequences
 * once the overlay is visible. A tap and a full bar both end in PlayerClicked, which stops the
 * run, passes the answer on and fades the overlay out.
 */
#include "minigames/SlowMoDodgeUI.h"

#include "core/GameController.h"
#include "platform/engine/Random.h"

#include <algorithm>

namespace ringside {

namespace {
constexpr float kFadeOutSeconds = 0.5f;

// Ended sweeps are dropped before a new one is kept, so a long run does not grow its list.
void Keep(std::vector<TweenHandle>& tweens, TweenHandle tween) {
    std::erase_if(tweens, [](const TweenHandle& t) { return !t.IsAlive(); });
    tweens.push_back(tween);
}
} // namespace

void SlowMoDodgeUI::OnCreate() {
    CurrenCanvasGroup->SetAlpha(0.0f);
    ClickCatcher->SetShown(false);
}

void SlowMoDodgeUI::StartAction() {
    KillTweens();
    FillingImage->SetFillAmount(0.0f);
    // Position 1, where the first downward sweep begins, so the stick does not jump when the run
    // starts.
    Stick->LocalPosition = {StickTransformMaxPos.y, 0.0f, 0.0f};
    SetRandomWinZone();
    // A zero-length fade: the overlay is whole from its first update, and the run starts then.
    CanvasGroup* group = CurrenCanvasGroup;
    StartTween(0.0f, 1.0f, 0.0f, [group](float a) { group->SetAlpha(a); }).OnComplete([this] {
        // Two starts in one frame leave one run, not two sweeps fighting over the stick.
        StopSequence(CurrentMoving);
        StopSequence(CurrentRightToLeft);
        CurrentMoving = StartSequence(Moving());
        CurrentRightToLeft = StartSequence(RightToLeft());
    });
}

void SlowMoDodgeUI::SetRandomWinZone() {
    const float c = Random::Range(ZoneCentreRange.x, ZoneCentreRange.y);
    const float s = Random::Range(ZoneScaleRange.x, ZoneScaleRange.y);
    WinZoneTransform->LocalScale = {s, 1.0f, 1.0f};
    WinZoneTransform->LocalPosition = {Lerp(WinZineTransformMaxPos.x, WinZineTransformMaxPos.y, c), 0.0f, 0.0f};
    const float width = WinZoneTransform->LocalScale->x;
    // The zone follows the picture's scale, so what is drawn and what is tested agree. Centre 0.5
    // at scale 2 gives 0.5 -/+ 0.13, or 0.37 to 0.63. With the default ranges the zone stays
    // within 0.07 to 0.93.
    CurrentWinZone = {c - ZoneHalfWidthPerScale * width, c + ZoneHalfWidthPerScale * width};
    StickSpeed = Random::Range(StickSpeedRange.x, StickSpeedRange.y);
}

Sequence SlowMoDodgeUI::Moving() {
    co_await NextFrame();
    ClickCatcher->SetShown(true);
    Image* fill = FillingImage;
    TweenHandle bar = StartTween(0.0f, 1.0f, TimeBarSeconds, [this, fill](float v) {
        CurrentFilling = v;
        fill->SetFillAmount(v);
    });
    AllTweens.push_back(bar);
    co_await bar;
    // Reached only when the bar fills, since a tap stops this sequence first.
    PlayerClicked(true);
}

void SlowMoDodgeUI::ApplyStick(float p) {
    Stick->LocalPosition = {Lerp(StickTransformMaxPos.x, StickTransformMaxPos.y, std::clamp(p, 0.0f, 1.0f)),
                            0.0f, 0.0f};
    CurrentStickPos = p;
}

Sequence SlowMoDodgeUI::RightToLeft() {
    while (true) {
        TweenHandle down = StartTween(
            1.0f, 0.0f, StickSpeed, [this](float p) { ApplyStick(p); }, Ease::Linear);
        Keep(AllTweens, down);
        co_await down;
        TweenHandle up = StartTween(
            0.0f, 1.0f, StickSpeed, [this](float p) { ApplyStick(p); }, Ease::Linear);
        Keep(AllTweens, up);
        co_await up;
    }
}

void SlowMoDodgeUI::PlayerClicked(bool _fail) {
    // Comes first so that the stick stands still for the test and the time bar cannot send a
    // second answer after a tap.
    KillTweens();
    const bool success = !_fail && CurrentWinZone.x < CurrentStickPos && CurrentStickPos < CurrentWinZone.y;
    if (GameController::Instance) {
        GameController::Instance->ContinueAfterSlow(success);
    }
    ClickCatcher->SetShown(false);
    CanvasGroup* group = CurrenCanvasGroup;
    // Added after the kill above, so it survives this call, yet a StartAction during the fade
    // still removes it.
    AllTweens.push_back(StartTween(1.0f, 0.0f, kFadeOutSeconds, [group](float a) { group->SetAlpha(a); }));
}

void SlowMoDodgeUI::KillTweens() {
    for (TweenHandle& tween : AllTweens) {
        tween.Kill();
    }
    AllTweens.clear();
    // The sequences are stopped along with their tweens, because the sweep loop would otherwise be
    // left to start another sweep.
    StopSequence(CurrentMoving);
    StopSequence(CurrentRightToLeft);
}

} // namespace ringside
