/*
 * Grades a horizontal swipe against the direction of the current attack. Starting an attempt draws
 * a difficulty level and sets the time limit and hints from its record; a press then opens a short
 * window in which the release must come. A release that moved far enough goes through Swiped,
 * which stops the timers, moves the camera, reports the grade and may schedule the fighter's fade
 * back. A shorter movement reports nothing, so the player can try again until the timeout.
 */
#include "minigames/SwipeMiniGame.h"

#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "presentation/WorldCameraAnimController.h"
#include "saves/PlayerSaves.h"

#include <string>

namespace ringside {

SwipeMiniGame* SwipeMiniGame::Instance = nullptr;

namespace {
constexpr float kSwipeWindowSeconds = 0.5f;
constexpr float kFadeBackDelaySeconds = 0.6f;
} // namespace

void SwipeMiniGame::OnCreate() {
    MiniGameBase::OnCreate();
    Instance = this;
}

void SwipeMiniGame::OnDestroy() {
    // Another object may have registered itself since, and its registration must not be cleared by
    // this one's end.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SwipeMiniGame::StartAction() {
    MiniGameBase::StartAction();
    // The level is drawn inside the base steps, so a level without a record is only known now: undo
    // the attempt's set-up instead of playing made-up values.
    if (!GetDifficulty()) {
        Log::Error("SwipeMiniGame: no difficulty record for level " + std::string(ToName(CurrentDifficulty)) +
                   "; attempt refused");
        MiniGameBase::KillTweens();
        ClickCatcher->SetShown(false);
        CurrentCanvasGroup->SetAlpha(0.0f);
        CurCanv->SetEnabled(false);
    }
}

void SwipeMiniGame::Close() {
    MiniGameBase::Close();
    Log::Info("SwipeMiniGame Close");
}

void SwipeMiniGame::RefreshDifficulty() {
    if (DiffLevels.empty()) {
        const bool hard =
            PlayerSaves::Instance && PlayerSaves::Instance->CurrentGeneralConfig.IsHardBalanceEnabled();
        if (hard) {
            DiffLevels = {DifficultyLevels::Hard, DifficultyLevels::VeryHard, DifficultyLevels::Impossible};
        } else {
            DiffLevels = {DifficultyLevels::Normal, DifficultyLevels::Normal, DifficultyLevels::Normal};
        }
    }
    // Levels are drawn without replacement and the list is refilled only when empty. A hard refill
    // thus gives Hard, VeryHard and Impossible once each, in random order. The upper bound has to
    // be exclusive, as the index is used directly.
    const int index = Random::Range(0, static_cast<int>(DiffLevels.size()));
    CurrentDifficulty = DiffLevels[static_cast<std::size_t>(index)];
    DiffLevels.erase(DiffLevels.begin() + index);
    Log::Info("CURRENT DODGE DIFFICULTY: " + std::string(ToName(CurrentDifficulty)));
}

const SwipeMiniGame_difficulty* SwipeMiniGame::GetDifficulty() const {
    for (const SwipeMiniGame_difficulty& record : AllDificulties) {
        if (record.Difficulty == CurrentDifficulty) {
            // Points into AllDificulties, so it must not be held across a change to that vector.
            return &record;
        }
    }
    return nullptr;
}

void SwipeMiniGame::RecalculateConditions() {
    MiniGameBase::RecalculateConditions();
    RefreshDifficulty();
    const SwipeMiniGame_difficulty* record = GetDifficulty();
    if (!record) {
        return; // StartAction refuses the attempt
    }
    // The base StartAction arms its timeout after this call, so the record's limit already applies
    // to the attempt being started.
    MaxTime = record->MaxTimeOverride;
    ShowArrowParent->SetShown(record->ShowArrow);
    ShowDirectionParent->SetShown(record->ShowDirection);
    if (GameController::Instance) {
        CurAttackDirection = GameController::Instance->CurrentLastAttackDirection;
    }
    // Any direction other than LeftToRight gets the right-to-left hints, so exactly one pair is
    // shown.
    const bool fromLeft = CurAttackDirection == AttackDirections::LeftToRight;
    DirectionLeft->SetShown(fromLeft);
    LeftToRightArrow->SetShown(fromLeft);
    DirectionRight->SetShown(!fromLeft);
    RightToLeftArrow->SetShown(!fromLeft);
}

Vector2 SwipeMiniGame::PointerWorldPosition() const {
    const Vector3 p = UICamera->ScreenToWorldPoint(GetWorld().GetInput().PointerPosition());
    return {p.x, p.y};
}

void SwipeMiniGame::OnPress() {
    PressedMousePos = PointerWorldPosition();
    StartSwiping = true;
    // Windows of earlier presses that have ended are dropped so a long attempt does not grow the list.
    std::erase_if(AllTweens, [](const TweenHandle& t) { return !t.IsAlive(); });
    // This tween changes nothing on screen; it only times the window. When it ends it clears
    // StartSwiping, and OnUnPress then ignores the release.
    AllTweens.push_back(StartTween(
                            0.0f, 1.0f, kSwipeWindowSeconds, [](float) {}, Ease::OutCubic)
                            .OnComplete([this] { StartSwiping = false; }));
}

void SwipeMiniGame::OnUnPress() {
    if (!StartSwiping) {
        return;
    }
    if (GameController::Instance) {
        // Read again at release, because the attack may have changed since the hints were set up.
        CurAttackDirection = GameController::Instance->CurrentLastAttackDirection;
    }
    UnPressedMousePos = PointerWorldPosition();
    lastXCheck = UnPressedMousePos.x - PressedMousePos.x;
    // The sign gives the direction and the size must reach DetectSwipeDelta. With a delta of 1, a
    // press at x 3 released at x 1.5 gives -1.5, a swipe to the left.
    if (lastXCheck <= -DetectSwipeDelta) {
        Swiped(true);
    }
    if (lastXCheck >= DetectSwipeDelta) {
        Swiped(false);
    }
}

void SwipeMiniGame::Swiped(bool toLeft) {
    // Kills the timeout and the swipe window before the report, so None cannot follow a grade.
    PlayerClicked();
    PlayerFighter->WindAlphaToOne();
    if (WorldCameraAnimController::Instance) {
        if (toLeft) {
            WorldCameraAnimController::Instance->CameraToLeft();
        } else {
            WorldCameraAnimController::Instance->CameraToRight();
        }
    }
    const AttackDirections dodged = toLeft ? AttackDirections::RightToLeft : AttackDirections::LeftToRight;
    // A swipe must go the same way as the attack to be Perfect; the opposite way still ends the
    // attempt, with Normal.
    SendResult(CurAttackDirection == dodged ? MiniGameResults::Perfect : MiniGameResults::Normal);
    if (!LastHit) {
        // Not kept in AllTweens: it must outlive the Close that the report triggers.
        FighterController* fighter = PlayerFighter;
        FadeOutDelay = StartDelay(kFadeBackDelaySeconds, [fighter] { fighter->WindAlphaToZero(); });
    }
}

void SwipeMiniGame::CancelFadeOut() {
    // KillTweens does not reach this delay, so it has to be stopped through its own handle.
    FadeOutDelay.Kill();
}

void SwipeMiniGame::PlayerClicked() {
    MiniGameBase::KillTweens();
    ClickCatcher->SetShown(false);
}

} // namespace ringside
