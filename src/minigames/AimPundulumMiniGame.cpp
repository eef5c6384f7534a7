/*
 * Swings a stick between positions 0 and 1 and grades the position it has when the player taps.
 * RecalculateConditions draws the zones and the stroke time from the record for CurrentDifficulty,
 * the RightToLeft sequence moves the stick through ApplyStick, and PlayerClicked grades the
 * CurrentStickPos left there. The difficulty level lives in the object, moves one step at a time,
 * and each step redraws the zones at once. Balance flags and damage figures come from
 * PlayerSaves::Instance, which may be null.
 */
#include "minigames/AimPundulumMiniGame.h"

#include "minigames/Grading.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"
#include "saves/PlayerSaves.h"

#include <algorithm>
#include <string>

namespace ringside {

AimPundulumMiniGame* AimPundulumMiniGame::Instance = nullptr;

namespace {

// Null while there is no PlayerSaves instance, so callers test the result before use.
const BalanceConfig* Balance() {
    return PlayerSaves::Instance ? &PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig
                                 : nullptr;
}

bool HardBalance() {
    return PlayerSaves::Instance && PlayerSaves::Instance->CurrentGeneralConfig.IsHardBalanceEnabled();
}

// Stepping by cast relies on the levels being numbered without gaps from SuperEasy to Impossible;
// Impossible stays where it is.
DifficultyLevels Harder(DifficultyLevels level) {
    return level == DifficultyLevels::Impossible ? level
                                                 : static_cast<DifficultyLevels>(static_cast<int>(level) + 1);
}

DifficultyLevels Easier(DifficultyLevels level) {
    return level == DifficultyLevels::SuperEasy ? level
                                                : static_cast<DifficultyLevels>(static_cast<int>(level) - 1);
}

std::string DamageText(MiniGameResults grade) {
    const BalanceConfig* balance = Balance();
    return balance ? std::to_string(balance->GetPlayerDamage(grade)) : std::string("0");
}

} // namespace

void AimPundulumMiniGame::OnCreate() {
    MiniGameBase::OnCreate();
    Instance = this;
}

void AimPundulumMiniGame::OnDestroy() {
    // Cleared only if it still points here, so destroying an old object does not unregister a
    // newer one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// The first match wins, so with repeated levels the later records are never used. The pointer
// refers into AllDificulties and dangles once that list is reallocated.
const AimPundulumMiniGame_difficulty* AimPundulumMiniGame::GetDifficulty() const {
    for (const AimPundulumMiniGame_difficulty& record : AllDificulties) {
        if (record.Difficulty == CurrentDifficulty) {
            return &record;
        }
    }
    return nullptr;
}

void AimPundulumMiniGame::RefreshDifficulty() {
    const BalanceConfig* balance = Balance();
    if (balance && balance->IsItDifficultyResetLevel()) {
        CurrentDifficulty = DifficultyLevels::Normal;
    }
}

void AimPundulumMiniGame::RecalculateConditions() {
    MiniGameBase::RecalculateConditions();
    // Has to come before GetDifficulty below, because a reset level changes which record is looked
    // up.
    RefreshDifficulty();
    // Only the first recalculation after creation or Close sets the label; later ones leave the
    // damage shown there alone.
    if (FirstStart) {
        FirstStart = false;
        DamageNumber->Text = DamageText(MiniGameResults::Perfect);
    }
    const BalanceConfig* balance = Balance();
    AnimTransform->LocalPosition = balance && balance->IsItBonusLevel() ? BonusLevelAimPos : DefaultAimPos;

    const AimPundulumMiniGame_difficulty* record = GetDifficulty();
    if (!record) {
        Log::Error("AimPundulumMiniGame: no difficulty record for level " +
                   std::string(ToName(CurrentDifficulty)) + "; the zones stay as they were");
        return;
    }
    // The borders are fill amounts, not positions. The images take them directly, while the zones
    // further down are their conversion to stick positions.
    CurrentPerfectBorder = Random::Range(record->PerfectZoneMaxFill.x, record->PerfectZoneMaxFill.y);
    CurrentGoodBorder = Random::Range(record->GoodZoneMaxFill.x, record->GoodZoneMaxFill.y);
    StickSpeed = Random::Range(record->StickMaxSpeed.x, record->StickMaxSpeed.y);
    EaseOption = record->EaseOption;
    FillPerfectR->SetFillAmount(CurrentPerfectBorder);
    FillPerfectL->SetFillAmount(CurrentPerfectBorder);
    FillGoodR->SetFillAmount(CurrentGoodBorder);
    FillGoodL->SetFillAmount(CurrentGoodBorder);
    // A fill f reaches 2f to each side of the upright at 0.5: the whole swing of 1 is 180 degrees,
    // so 2f is 360f degrees, the share f of a full circle. A fill of 0.1 gives 0.3 to 0.7, and
    // 0.25 gives the whole swing, 0 to 1. Change the factor and the tap no longer matches the
    // picture.
    PerfectZone = {0.5f - 2.0f * CurrentPerfectBorder, 0.5f + 2.0f * CurrentPerfectBorder};
    GoodZone = {0.5f - 2.0f * CurrentGoodBorder, 0.5f + 2.0f * CurrentGoodBorder};
}

void AimPundulumMiniGame::StartAction() {
    MiniGameBase::StartAction();
    // A second sequence would move the same stick against the first.
    if (CurrentRightToLeft.IsEmpty()) {
        CurrentRightToLeft = StartSequence(RightToLeft());
    }
}

void AimPundulumMiniGame::Close() {
    MiniGameBase::Close();
    FirstStart = true;
}

// Grading uses the raw position while the picture uses the clamped one, as some easing curves
// overshoot their ends. At p = 0.25 the stick stands at 45 degrees and the aim's scale is 1.075;
// at p = 1.05 it is drawn as at 1 but lies outside any zone that ends at 1.
void AimPundulumMiniGame::ApplyStick(float p) {
    CurrentStickPos = p;
    const float clamped = std::clamp(p, 0.0f, 1.0f);
    StickRotParent->SetLocalEulerAngles({0.0f, 0.0f, 90.0f - 180.0f * clamped});
    ScaleAim->SetUniformScale(1.0f + 0.3f * clamped);
}

Sequence AimPundulumMiniGame::RightToLeft() {
    // Drawn once per sequence, so every round trip starts from the same end.
    const bool fromOne = Random::Range(0, 2) == 1;
    while (true) {
        const float first = fromOne ? 1.0f : 0.0f;
        const float second = 1.0f - first;
        // StickSpeed and EaseOption are read anew for each stroke, so a recalculation during the
        // swing takes effect with the next stroke.
        TweenHandle there = StartTween(
            first, second, StickSpeed, [this](float p) { ApplyStick(p); }, EaseOption);
        co_await there;
        TweenHandle back = StartTween(
            second, first, StickSpeed, [this](float p) { ApplyStick(p); }, EaseOption);
        co_await back;
    }
}

void AimPundulumMiniGame::PlayerClicked() {
    if (locked) {
        return;
    }
    // Further taps are ignored for 0.2 seconds.
    locked = true;
    StartDelay(0.2f, [this] { locked = false; });
    KillTweens();
    ClickCatcher->SetShown(false);
    // Graded before IncrementDifficulty, which can replace both zones with those of the next
    // level.
    const MiniGameResults grade = GradeByZone(CurrentStickPos, PerfectZone, GoodZone);
    if (grade == MiniGameResults::Perfect) {
        IncrementDifficulty();
    }
    SendResult(grade);
    RefreshDamageNumber();
    Transform* number = &DamageNumber->Object().GetTransform();
    // The shrink starts only once the growth has completed, so the two never set the scale at the
    // same time; the whole pulse takes 0.2 seconds.
    StartTween(
        1.0f, 1.2f, 0.1f, [number](float s) { number->SetUniformScale(s); }, Ease::OutCubic)
        .OnComplete([this, number] {
            StartTween(
                1.2f, 1.0f, 0.1f, [number](float s) { number->SetUniformScale(s); }, Ease::InCubic);
        });
    // After half a second the label returns to the damage of a Perfect.
    AllTweens.push_back(
        StartDelay(0.5f, [this] { DamageNumber->Text = DamageText(MiniGameResults::Perfect); }));
}

void AimPundulumMiniGame::RefreshDamageNumber() {
    Log::Info(FormatText("CurrentStickPos: {}", CurrentStickPos));
    DamageNumber->Text = DamageText(GradeByZone(CurrentStickPos, PerfectZone, GoodZone));
}

void AimPundulumMiniGame::IncrementDifficulty() {
    const BalanceConfig* balance = Balance();
    // On a reset level a raise would be pointless, since the recalculation puts the level back to
    // Normal.
    if (!HardBalance() || (balance && balance->IsItDifficultyResetLevel())) {
        return;
    }
    CurrentDifficulty = Harder(CurrentDifficulty);
    RecalculateConditions();
}

// Unlike the raise, this does not depend on the hard balance. On a reset level the recalculation
// overrides the step with Normal, and at SuperEasy the level stays but the zones are still
// redrawn.
void AimPundulumMiniGame::DecrementDifficulty() {
    CurrentDifficulty = Easier(CurrentDifficulty);
    RecalculateConditions();
}

} // namespace ringside
