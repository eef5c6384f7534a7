/*
 * Sweeps a stick from side to side over positions 0 to 1 and grades the position at which the
 * player taps. RecalculateConditions places a perfect and a good zone around one random centre,
 * the RightToLeft sequence moves the stick through ApplyStick, and PlayerClicked stops everything
 * and grades CurrentStickPos. Zones exist twice, as transforms on screen and as position intervals
 * for grading, and both must come from the same drawn numbers.
 */
#include "minigames/LeftToRightMiniGame.h"

#include "core/GameController.h"
#include "minigames/Grading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <algorithm>
#include <string>

namespace ringside {

namespace {
std::string WantedLevelName() {
    return GameController::Instance
               ? std::string(ToName(GameController::Instance->CurrentMiniGamesDifficulty))
               : std::string("(no fight controller)");
}

// Ended sweeps are dropped before a new one is kept, so a long attempt does not grow its list.
void Keep(std::vector<TweenHandle>& tweens, TweenHandle tween) {
    std::erase_if(tweens, [](const TweenHandle& t) { return !t.IsAlive(); });
    tweens.push_back(tween);
}
} // namespace

// Null stands both for a missing record and for a missing fight controller; WantedLevelName tells
// them apart in the log.
const LeftToRightMiniGame_difficulty* LeftToRightMiniGame::GetDifficulty() const {
    if (!GameController::Instance) {
        return nullptr;
    }
    const DifficultyLevels wanted = GameController::Instance->CurrentMiniGamesDifficulty;
    for (const LeftToRightMiniGame_difficulty& record : AllDificulties) {
        if (record.Difficulty == wanted) {
            return &record;
        }
    }
    return nullptr;
}

void LeftToRightMiniGame::RecalculateConditions() {
    const LeftToRightMiniGame_difficulty* record = GetDifficulty();
    if (!record) {
        return; // StartAction has refused the attempt already
    }
    EaseOption = record->EaseOption;
    StickMaxSpeed = record->StickMaxSpeed;
    PerfectZoneMaxScale = record->PerfectZoneMaxScale;
    GoodZoneZoneMaxScale = record->GoodZoneZoneMaxScale;

    // The centre is a stick position, kept off the ends of the sweep. It places the transforms and
    // the grading intervals alike.
    const float c = Random::Range(0.2f, 0.8f);
    const float sp = Random::Range(PerfectZoneMaxScale.x, PerfectZoneMaxScale.y);
    PerfectZoneTransform->LocalScale = {sp, 1.0f, 1.0f};
    PerfectZoneTransform->LocalPosition = {
        Lerp(PerfectZoneTransformMaxPos.x, PerfectZoneTransformMaxPos.y, c), 0.0f, 0.0f};
    const float perfectWidth = PerfectZoneTransform->LocalScale->x;
    // Each unit of scale counts as 0.07 of the sweep to either side: centre 0.5 and scale 2 give
    // 0.36 to 0.64.
    CurrentPerfectZone = {c - 0.07f * perfectWidth, c + 0.07f * perfectWidth};
    StickSpeed = Random::Range(StickMaxSpeed.x, StickMaxSpeed.y);
    const float sg = Random::Range(GoodZoneZoneMaxScale.x, GoodZoneZoneMaxScale.y);
    GoodZoneTransform->LocalScale = {sg, 1.0f, 1.0f};
    GoodZoneTransform->LocalPosition = PerfectZoneTransform->LocalPosition;
    // The good zone has its own factor of 0.065, so at equal scales it is slightly narrower than
    // the perfect one; centre 0.5 and scale 4 give 0.24 to 0.76.
    CurrentGoodZone = {c - 0.065f * sg, c + 0.065f * sg};
}

void LeftToRightMiniGame::StartAction() {
    // No attempt can be set up without its record: refuse it loudly rather than play made-up values.
    if (!GetDifficulty()) {
        Log::Error("LeftToRightMiniGame: no difficulty record for level " + WantedLevelName() +
                   "; attempt refused");
        return;
    }
    MiniGameBase::StartAction();
    CurrentRightToLeft = StartSequence(RightToLeft());
}

void LeftToRightMiniGame::ApplyStick(float p) {
    // Only the drawn position is clamped. An easing curve that overshoots leaves CurrentStickPos
    // outside 0 to 1, and the tap is graded on that raw value.
    Stick->LocalPosition = {Lerp(StickTransformMaxPos.x, StickTransformMaxPos.y, std::clamp(p, 0.0f, 1.0f)),
                            0.0f, 0.0f};
    CurrentStickPos = p;
}

Sequence LeftToRightMiniGame::RightToLeft() {
    // The starting end is drawn once; from then on the strokes simply alternate.
    const float first = Random::Range(0, 2) == 1 ? 1.0f : 0.0f;
    const float second = 1.0f - first;
    while (true) {
        TweenHandle there = StartTween(
            first, second, StickSpeed, [this](float p) { ApplyStick(p); }, EaseOption);
        // Each stroke is listed in AllTweens before it is awaited, so the running one can be found
        // there at a tap.
        Keep(AllTweens, there);
        co_await there;
        TweenHandle back = StartTween(
            second, first, StickSpeed, [this](float p) { ApplyStick(p); }, EaseOption);
        Keep(AllTweens, back);
        co_await back;
    }
}

void LeftToRightMiniGame::KillTweens() {
    MiniGameBase::KillTweens();
    // The sweep loop has no end of its own, so the sequence must be stopped as well as its tweens.
    StopSequence(CurrentRightToLeft);
}

void LeftToRightMiniGame::PlayerClicked() {
    // Comes before grading so that the stick rests at the position being graded.
    KillTweens();
    ClickCatcher->SetShown(false);
    SendResult(GradeByZone(CurrentStickPos, CurrentPerfectZone, CurrentGoodZone));
    PlayFeedbackPulse(*AnimTransform);
}

} // namespace ringside
