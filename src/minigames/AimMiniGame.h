#pragma once

#include "minigames/AimMiniGame_difficulty.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace ringside {

// An aim wanders over a rectangle while it pulses from its size to twice its size; the player taps
// while it is largest. The pulse value at the tap is the grade.
class AimMiniGame : public MiniGameBase {
public:
    std::vector<AimMiniGame_difficulty> AllDificulties;
    Transform* Aim_Parent = nullptr; // local position wanders, uniform scale pulses 1..2
    TextLabel* AimText = nullptr;
    Image* Aim_Image = nullptr;
    Vector2 LeftTopMax;
    Vector2 RightBotMax;
    float MaxStepLength = 3.0f; // seconds of one pulse
    float PerfectBot = 0.8f;
    float GoodBot = 0.4f;
    Transform* AnimTransform = nullptr; // target of the feedback pulse
    Color NormalColor;
    Color GoodColor; // kept for the scene; the pulse blends normal to perfect only
    Color PerfectColor;
    float CurrentAimValue = 0.0f;              // pulse value shown now, 0..1
    std::vector<TweenHandle> AdditionalTweens; // the value cycle's tweens; only Close kills them
    SequenceHandle CurrentAimMovingCoro;
    SequenceHandle CurrentAimingCatcherCoro; // empty while no value cycle runs

    void StartAction() override;
    void Close() override;
    // The record for the fight's current mini-game level, or null.
    const AimMiniGame_difficulty* GetDifficulty() const;
    // Tap handler of the click catcher.
    void PlayerClicked();
    Sequence AimMovingCoro();
    Sequence AimingCatcherCoro();
    void ChangeAimText(float _val);

protected:
    void KillTweens() override;
    void RecalculateConditions() override;

private:
    void PulseUpdate(float v);
};

} // namespace ringside
