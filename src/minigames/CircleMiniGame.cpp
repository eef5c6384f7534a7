#include "minigames/CircleMiniGame.h"

#include "core/GameController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <string>

namespace ringside {

namespace {
std::string WantedLevelName() {
    return GameController::Instance
               ? std::string(ToName(GameController::Instance->CurrentMiniGamesDifficulty))
               : std::string("(no fight controller)");
}

float Draw(Vector2 range) {
    return Random::Range(range.x, range.y);
}
} // namespace

void CircleMiniGame::OnCreate() {
    MiniGameBase::OnCreate();
    CurrentTransform->LocalScale = {0.0f, 0.0f, 0.0f};
}

const CircleMiniGame_difficulty* CircleMiniGame::GetDifficulty() const {
    if (!GameController::Instance) {
        return nullptr;
    }
    const DifficultyLevels wanted = GameController::Instance->CurrentMiniGamesDifficulty;
    for (const CircleMiniGame_difficulty& record : AllDificulties) {
        if (record.Difficulty == wanted) {
            return &record;
        }
    }
    return nullptr;
}

Vector3 CircleMiniGame::ScaleFor(float size, float z) const {
    return {Lock_X_Axis ? 1.0f : size, Lock_Y_Axis ? 1.0f : size, z};
}

void CircleMiniGame::RecalculateConditions() {
    MiniGameBase::RecalculateConditions();
    const CircleMiniGame_difficulty* record = GetDifficulty();
    if (!record) {
        return; // StartAction has refused the attempt already
    }
    CurrentValues.x = Draw(record->BadMinVec);
    CurrentValues.y = Draw(record->GoodMinVec);
    CurrentValues.z = Draw(record->PerfectMinVec);
    CurrentSpeed = Draw(record->SpeedZone);
    MinTransform->LocalScale = ScaleFor(CurrentValues.x, CurrentValues.x);
    GoodTransform->LocalScale = ScaleFor(CurrentValues.y, CurrentValues.y);
    PerfectTransform->LocalScale = ScaleFor(CurrentValues.z, CurrentValues.z);
}

void CircleMiniGame::StartAction() {
    // No attempt can be set up without its record: refuse it loudly rather than play made-up values.
    if (!GetDifficulty()) {
        Log::Error("CircleMiniGame: no difficulty record for level " + WantedLevelName() +
                   "; attempt refused");
        return;
    }
    MiniGameBase::StartAction();
    CurrentTransform->LocalScale = {0.0f, 0.0f, 0.0f};
}

void CircleMiniGame::StartHold() {
    Log::Info("StartHold");
    WasPressed = true;
    // The growth's first update comes a frame later: a release in this same frame grades size 0,
    // not the size the previous attempt reached.
    CurrentValue = 0.0f;
    AllTweens.push_back(StartTween(
        0.0f, 1.0f, CurrentSpeed,
        [this](float v) {
            CurrentValue = v;
            CurrentTransform->LocalScale = ScaleFor(v, 1.0f);
        },
        Ease::Linear));
}

void CircleMiniGame::StopHold() {
    if (!WasPressed) {
        return;
    }
    Log::Info("StopHold");
    KillTweens();
    ClickCatcher->SetShown(false);
    // Ring grading: the band between the good and the outer ring is Perfect, the one between the
    // inner and the good ring Good; each ring belongs to the band inside it.
    const float v = CurrentValue;
    MiniGameResults grade = MiniGameResults::Normal;
    if (v > CurrentValues.z) {
        grade = MiniGameResults::Normal;
    } else if (v > CurrentValues.y) {
        grade = MiniGameResults::Perfect;
    } else if (v > CurrentValues.x) {
        grade = MiniGameResults::Good;
    }
    SendResult(grade);
    PlayFeedbackPulse(*CircleParent);
}

} // namespace ringside
