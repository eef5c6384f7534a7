#pragma once

#include "minigames/AimPundulumMiniGame_difficulty.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace ringside {

// A stick swings like a pendulum across a half circle; the player taps while it is inside the
// perfect or the good zone around the upright. It keeps its own difficulty level: up after a
// Perfect once the hard balance is on, down after every lost fight, back to Normal on the
// campaign's difficulty-reset levels.
class AimPundulumMiniGame : public MiniGameBase {
public:
    static AimPundulumMiniGame* Instance;

    std::vector<AimPundulumMiniGame_difficulty> AllDificulties;
    Transform* AnimTransform = nullptr;
    Transform* StickRotParent = nullptr; // turned about z: 90 deg at p = 0, -90 deg at p = 1
    float StickSpeed = 1.0f;             // seconds of one stroke
    Ease EaseOption = Ease::InOutSine;
    float CurrentPerfectBorder = 0.0f;
    float CurrentGoodBorder = 0.0f;
    Image* FillGoodR = nullptr;
    Image* FillGoodL = nullptr;
    Image* FillPerfectR = nullptr;
    Image* FillPerfectL = nullptr;
    Vector2 PerfectZone;
    Vector2 GoodZone;
    float CurrentStickPos = 0.0f;
    Transform* ScaleAim = nullptr;
    TextLabel* DamageNumber = nullptr;
    Vector3 DefaultAimPos;
    Vector3 BonusLevelAimPos;
    float NormalAimScale = 1.0f;
    float BonusAimScale = 0.6f;
    bool FirstStart = true;
    DifficultyLevels CurrentDifficulty = DifficultyLevels::Normal;
    SequenceHandle CurrentRightToLeft;
    bool locked = false;

    void StartAction() override;
    void Close() override;
    // The record for CurrentDifficulty, or null.
    const AimPundulumMiniGame_difficulty* GetDifficulty() const;
    void IncrementDifficulty();
    void DecrementDifficulty();
    void RefreshDamageNumber();
    // Tap handler of the click catcher.
    void PlayerClicked();
    Sequence RightToLeft();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void RecalculateConditions() override;

private:
    void RefreshDifficulty();
    void ApplyStick(float p);
};

} // namespace ringside
