/*
 * Runs a drag-and-release aiming attempt from two endless sequences and a per-frame path update.
 * One sequence moves the aim between random points; the other cycles a value from 0 to 1 and back
 * that sets the aim's colour, scale and text. While WasPressed is set, OnFrame turns the pointer's
 * travel into a curve of dots. StopHold freezes the movement, then grades the cycle's current
 * value if the first dot lies inside the aim. KillTweens ends the movement, while the value cycle
 * lives on until Close.
 */
#include "minigames/ParabolaAimMiniGame.h"

#include "minigames/Grading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ringside {
namespace {
const Color kCycleStartColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr float kUnderAlpha = 0.3f;
// The mid point's height with no vertical drag, and after a full drag up or down.
constexpr float kMidRestY = -370.0f;
constexpr float kMidUpY = -810.0f;
constexpr float kMidDownY = 200.0f;

// Ended tweens are dropped before a new one is kept, so a long attempt does not grow its list.
void Keep(std::vector<TweenHandle>& tweens, TweenHandle tween) {
    std::erase_if(tweens, [](const TweenHandle& t) { return !t.IsAlive(); });
    tweens.push_back(tween);
}

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}
} // namespace

void ParabolaAimMiniGame::StartAction() {
    MiniGameBase::StartAction();
    Sequence moving = AimMovingCoro();
    // The value cycle outlives an attempt, so a repeated start must not add a second one that
    // writes the same colour, scale and value.
    if (CurrentAimingCatcherCoro.IsEmpty()) {
        CurrentAimingCatcherCoro = StartSequence(AimingCatcherCoro());
    }
    CurrentAimMovingCoro = StartSequence(std::move(moving));
}

Sequence ParabolaAimMiniGame::AimMovingCoro() {
    Aim_Parent->Owner().SetShown(true);
    while (true) {
        const Vector2 target{Random::Range(LeftTopMax.x, RightBotMax.x),
                             Random::Range(LeftTopMax.y, RightBotMax.y)};
        // Each leg starts where the aim stands now, so neither a new leg nor a new attempt makes
        // it jump. The duration ignores the distance, which varies the speed.
        const Vector2 start = Flat(Aim_Parent->LocalPosition);
        const float duration = Random::Range(0.5f, 2.0f);
        Transform* aim = Aim_Parent;
        TweenHandle move = StartTween(
            0.0f, 1.0f, duration,
            [aim, start, target](float t) {
                aim->LocalPosition = {Lerp(start.x, target.x, t), Lerp(start.y, target.y, t), 0.0f};
            },
            Ease::Linear);
        Keep(AllTweens, move);
        co_await move;
    }
}

Sequence ParabolaAimMiniGame::AimingCatcherCoro() {
    Log::Info("AimingCatcherCoro!!!!!!!!!!!!");
    AimText->TextColor = kCycleStartColor;
    SetAimColor(kCycleStartColor);
    Aim_Parent->SetUniformScale(1.0f);
    while (true) {
        // The fall gets what the rise leaves of MaxStepLength, so the peak's moment varies but the
        // pulse's length does not: at 3 s a rise of 0.9 to 2.4 s is followed by a fall of 2.1 to
        // 0.6 s. The cubic easings make the peak brief: the value is at or above 0.8 for about 7%
        // of the pulse, some 0.2 s.
        const float up = Random::Range(0.3f * MaxStepLength, 0.8f * MaxStepLength);
        TweenHandle rise = StartTween(
            0.0f, 1.0f, up, [this](float v) { PulseUpdate(v); }, Ease::InCubic);
        Keep(AdditionalTweens, rise);
        co_await rise;
        TweenHandle fall = StartTween(
            1.0f, 0.0f, MaxStepLength - up, [this](float v) { PulseUpdate(v); }, Ease::OutCubic);
        Keep(AdditionalTweens, fall);
        co_await fall;
    }
}

void ParabolaAimMiniGame::SetAimColor(Color color) {
    Aim_Image->Tint = color;
    TmpUnderClr = {color.r, color.g, color.b, kUnderAlpha};
    Aim_Image_under->Tint = TmpUnderClr;
}

void ParabolaAimMiniGame::PulseUpdate(float v) {
    const Color color = Color::Lerp(NormalColor, PerfectColor, v);
    AimText->TextColor = color;
    SetAimColor(color);
    Aim_Parent->SetUniformScale(1.0f + v);
    // The value StopHold grades is the one behind the colour, scale and text of the same update,
    // so the player is judged by what is on screen.
    CurrentAimValue = v;
    ChangeAimText(v);
}

void ParabolaAimMiniGame::ChangeAimText(float _val) {
    AimText->Text = std::string(ThresholdLabel(_val, PerfectBot, GoodBot));
}

Vector2 ParabolaAimMiniGame::PointerWorldPosition() const {
    return Flat(UICamera->ScreenToWorldPoint(GetWorld().GetInput().PointerPosition()));
}

void ParabolaAimMiniGame::StartHold() {
    Log::Info("StartHold");
    PressedMousePos = PointerWorldPosition();
    WasPressed = true;
    ParabolaParent->SetShown(true);
}

void ParabolaAimMiniGame::OnFrame() {
    if (WasPressed) {
        RecalculatePath();
    }
}

void ParabolaAimMiniGame::RecalculatePath() {
    CurrentMousePos = PointerWorldPosition();
    MousePosDelta = CurrentMousePos - PressedMousePos;
    CurrentDistance = (Flat(Aim_Parent->LocalPosition) -
                       Flat(ParabolaPoints.front()->Object().GetTransform().LocalPosition))
                          .Length();

    const ParabolaControlPoints points =
        ControlPointsFor(MousePosDelta, FinalPosBorderVecX, FinalPosBorderVecY, LeftMidPosBorder);
    XDelta = points.XDelta;
    YDelta = points.YDelta;
    MidPointTransform->LocalPosition = {points.Mid.x, points.Mid.y, 0.0f};
    FinalPointTransform->LocalPosition = {points.Tip.x, points.Tip.y, 0.0f};

    const Vector2 start = Flat(StartPointTransform->LocalPosition);
    const float n = static_cast<float>(ParabolaPoints.size());
    for (std::size_t i = 0; i < ParabolaPoints.size(); ++i) {
        // The first dot sits one step from the tip and the last on the start point: ten dots use t
        // = 0.1 to 1. Their scale grows from 0.23 to 0.5 along the way.
        const float t = static_cast<float>(i + 1) / n;
        const Vector2 at = CurvePoint(points.Tip, points.Mid, start, t);
        Transform& dot = ParabolaPoints[i]->Object().GetTransform();
        dot.LocalPosition = {at.x, at.y, 0.0f};
        dot.SetUniformScale(0.2f + 0.3f * t);
    }
}

ParabolaControlPoints ParabolaAimMiniGame::ControlPointsFor(Vector2 mousePosDelta, Vector2 finalPosBorderVecX,
                                                            Vector2 finalPosBorderVecY,
                                                            float leftMidPosBorder) {
    // The curve bends away from the drag, like a slingshot's band; a drag of exactly 0 counts as
    // one to the right (and up), which leaves the tip at the mean of its borders.
    ParabolaControlPoints p;
    // Half the drag, capped at 1, so dragging past 2 units changes nothing more. With the default
    // borders a drag of 1 to the right gives 0.5, which puts both the mid point and the tip at x =
    // -250.
    p.XDelta = std::min(0.5f * std::abs(mousePosDelta.x), 1.0f);
    const float meanX = 0.5f * (finalPosBorderVecX.x + finalPosBorderVecX.y);
    const bool right = mousePosDelta.x >= 0.0f;
    p.Mid.x = (right ? -leftMidPosBorder : leftMidPosBorder) * p.XDelta;
    p.Tip.x = Lerp(meanX, right ? finalPosBorderVecX.y : finalPosBorderVecX.x, p.XDelta);

    p.YDelta = std::min(0.5f * std::abs(mousePosDelta.y), 1.0f);
    const float meanY = 0.5f * (finalPosBorderVecY.x + finalPosBorderVecY.y);
    const bool up = mousePosDelta.y >= 0.0f;
    // A drag of 1 upward gives 0.5 and a mid height of -590; the same drag downward gives -85.
    p.Mid.y = Lerp(kMidRestY, up ? kMidUpY : kMidDownY, p.YDelta);
    p.Tip.y = Lerp(meanY, up ? finalPosBorderVecY.y : finalPosBorderVecY.x, p.YDelta);
    return p;
}

Vector2 ParabolaAimMiniGame::CurvePoint(Vector2 tip, Vector2 mid, Vector2 start, float t) {
    // The three weights sum to 1: t = 0 gives the tip, t = 1 the start, and t = 0.5 takes a
    // quarter of each end and half of the mid point.
    const float u = 1.0f - t;
    return tip * (u * u) + mid * (2.0f * t * u) + start * (t * t);
}

bool ParabolaAimMiniGame::IfWithinCircle() const {
    const Vector2 aim = Flat(Aim_Parent->LocalPosition);
    const Vector2 dot = Flat(ParabolaPoints.front()->Object().GetTransform().LocalPosition);
    // The dot is tested where the last RecalculatePath put it. With a radius of 0.5 the reach runs
    // from 0.5 at the pulse's low to 1 at its peak.
    return (aim - dot).Length() <= CircleRadius * Aim_Parent->LocalScale->x;
}

void ParabolaAimMiniGame::StopHold() {
    if (!WasPressed) {
        return;
    }
    Log::Info("StopHold");
    // Stopping the movement before the test keeps the aim in place for the grade. The feedback
    // pulse starts after this call, so it is not killed by it.
    KillTweens();
    ClickCatcher->SetShown(false);
    ParabolaParent->SetShown(false);
    const MiniGameResults grade =
        IfWithinCircle() ? GradeByThreshold(CurrentAimValue, PerfectBot, GoodBot) : MiniGameResults::Normal;
    SendResult(grade);
    PlayFeedbackPulse(*AnimTransform);
}

void ParabolaAimMiniGame::KillTweens() {
    MiniGameBase::KillTweens();
    // The movement loop has no end of its own, so it is stopped here; AdditionalTweens are left
    // alone and the aim goes on pulsing.
    StopSequence(CurrentAimMovingCoro);
}

void ParabolaAimMiniGame::Close() {
    MiniGameBase::Close();
    for (TweenHandle& tween : AdditionalTweens) {
        tween.Kill();
    }
    AdditionalTweens.clear();
    StopSequence(CurrentAimingCatcherCoro);
    // The empty handle is what lets the next StartAction begin a new value cycle.
    CurrentAimingCatcherCoro = SequenceHandle();
}

} // namespace ringside
