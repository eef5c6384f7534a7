#pragma once

#include "minigames/LeftToRightMiniGame_difficulty.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace ringside {

// A stick sweeps back and forth along a bar; the player taps while it is inside the perfect zone
// (or the wider good zone around the same centre). Each attempt places new zones.
class LeftToRightMiniGame : public MiniGameBase {
public:
    std::vector<LeftToRightMiniGame_difficulty> AllDificulties;
    Vector2 CurrentPerfectZone; // [x, y] of stick positions
    Vector2 CurrentGoodZone;
    Transform* Stick = nullptr;
    Vector2 StickTransformMaxPos; // the stick's local x at position 0 (x) and 1 (y)
    Transform* PerfectZoneTransform = nullptr;
    Vector2 PerfectZoneTransformMaxPos; // the zone pictures' local x for a centre of 0 (x) and 1 (y)
    Vector2 PerfectZoneMaxScale;
    Transform* GoodZoneTransform = nullptr;
    Vector2 GoodZoneTransformMaxPos; // not read
    Vector2 GoodZoneZoneMaxScale;
    float StickSpeed = 1.0f; // seconds of one sweep
    float CurrentStickPos = 0.0f;
    Transform* AnimTransform = nullptr; // target of the feedback pulse
    Vector2 StickMaxSpeed;
    Ease EaseOption = Ease::Linear;
    SequenceHandle CurrentRightToLeft;

    void StartAction() override;
    // The record for the fight's current mini-game level, or null.
    const LeftToRightMiniGame_difficulty* GetDifficulty() const;
    // Tap handler of the click catcher.
    void PlayerClicked();
    Sequence RightToLeft();

protected:
    void KillTweens() override;
    void RecalculateConditions() override;

private:
    void ApplyStick(float p);
};

} // namespace ringside
