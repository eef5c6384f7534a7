/*
 * Plays attempts with two endless sequences: one moves the aim between random points, the other
 * pulses its size, colours, label and the value that a tap is graded on. StartAction needs a
 * difficulty record for the fight's current level and refuses the attempt without one. A tap stops
 * the movement and sends the grade, but the pulse carries on until Close, so attempts started
 * before then share it.
 */
#include "minigames/AimMiniGame.h"

#include "core/GameController.h"
#include "minigames/Grading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <string>

namespace ringside {
namespace {
const Color kCycleStartColor{1.0f, 0.0f, 0.0f, 1.0f};

// Ended tweens are dropped before a new one is kept, so a long attempt does not grow its list.
void Keep(std::vector<TweenHandle>& tweens, TweenHandle tween) {
    std::erase_if(tweens, [](const TweenHandle& t) { return !t.IsAlive(); });
    tweens.push_back(tween);
}

std::string WantedLevelName() {
    return GameController::Instance
               ? std::string(ToName(GameController::Instance->CurrentMiniGamesDifficulty))
               : std::string("(no fight controller)");
}
} // namespace

// The first matching record wins. The pointer leads into AllDificulties, so it must not be kept
// across a change to that list.
const AimMiniGame_difficulty* AimMiniGame::GetDifficulty() const {
    if (!GameController::Instance) {
        return nullptr;
    }
    const DifficultyLevels wanted = GameController::Instance->CurrentMiniGamesDifficulty;
    for (const AimMiniGame_difficulty& record : AllDificulties) {
        if (record.Difficulty == wanted) {
            return &record;
        }
    }
    return nullptr;
}

void AimMiniGame::RecalculateConditions() {
    MiniGameBase::RecalculateConditions();
    const AimMiniGame_difficulty* record = GetDifficulty();
    if (!record) {
        return; // StartAction has refused the attempt already
    }
    LeftTopMax = record->LeftTopMax;
    RightBotMax = record->RightBotMax;
    MaxStepLength = record->MaxStepLength;
    PerfectBot = record->PerfectBot;
    GoodBot = record->GoodBot;
}

void AimMiniGame::StartAction() {
    // No attempt can be set up without its record: refuse it loudly rather than play made-up values.
    if (!GetDifficulty()) {
        Log::Error("AimMiniGame: no difficulty record for level " + WantedLevelName() + "; attempt refused");
        return;
    }
    MiniGameBase::StartAction();
    Sequence moving = AimMovingCoro();
    // A pulse left from an earlier attempt is reused; a second one would write the same scale,
    // colours and value.
    if (CurrentAimingCatcherCoro.IsEmpty()) {
        CurrentAimingCatcherCoro = StartSequence(AimingCatcherCoro());
    }
    CurrentAimMovingCoro = StartSequence(std::move(moving));
}

Sequence AimMiniGame::AimMovingCoro() {
    Aim_Parent->Owner().SetShown(true);
    while (true) {
        const Vector2 target{Random::Range(LeftTopMax.x, RightBotMax.x),
                             Random::Range(LeftTopMax.y, RightBotMax.y)};
        const Vector3 from = Aim_Parent->LocalPosition;
        const Vector2 start{from.x, from.y};
        // The time is drawn without regard to distance, so short legs can be slow and long ones
        // fast.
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

Sequence AimMiniGame::AimingCatcherCoro() {
    Log::Info("AimingCatcherCoro!!!!!!!!!!!!");
    AimText->TextColor = kCycleStartColor;
    Aim_Image->Tint = kCycleStartColor;
    Aim_Parent->SetUniformScale(1.0f);
    while (true) {
        // The rise takes 30 to 80 percent of the pulse and the fall the remainder: with
        // MaxStepLength 3, a rise of 1.2 seconds leaves 1.8 for the fall.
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

// One value drives both the display and the grade: v = 0.5 gives scale 1.5 and a colour halfway
// between normal and perfect.
void AimMiniGame::PulseUpdate(float v) {
    const Color color = Color::Lerp(NormalColor, PerfectColor, v);
    AimText->TextColor = color;
    Aim_Image->Tint = color;
    Aim_Parent->SetUniformScale(1.0f + v);
    CurrentAimValue = v;
    ChangeAimText(v);
}

void AimMiniGame::ChangeAimText(float _val) {
    AimText->Text = std::string(ThresholdLabel(_val, PerfectBot, GoodBot));
}

void AimMiniGame::PlayerClicked() {
    Log::Info("AimingClick");
    KillTweens();
    ClickCatcher->SetShown(false);
    // Grades the value of the last pulse update with the bounds the label uses; with bounds 0.8
    // and 0.4, a tap at 0.5 is Good.
    SendResult(GradeByThreshold(CurrentAimValue, PerfectBot, GoodBot));
    PlayFeedbackPulse(*AnimTransform);
}

void AimMiniGame::KillTweens() {
    MiniGameBase::KillTweens();
    // Without this the endless loop could go on to start another leg after the tap.
    StopSequence(CurrentAimMovingCoro);
}

void AimMiniGame::Close() {
    MiniGameBase::Close();
    for (TweenHandle& tween : AdditionalTweens) {
        tween.Kill();
    }
    AdditionalTweens.clear();
    StopSequence(CurrentAimingCatcherCoro);
    // StartAction starts a pulse only when this handle is empty, so a stale one would leave the
    // next attempt without a pulse.
    CurrentAimingCatcherCoro = SequenceHandle();
}

} // namespace ringside
