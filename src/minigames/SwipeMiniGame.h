#pragma once

#include "minigames/MiniGameBase.h"
#include "minigames/SwipeMiniGame_difficulty.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"

#include <vector>

namespace ringside {

class FighterController;

// The dodge mini-game: swipe in the direction of the enemy's swing. A swipe the right way reports
// Perfect, the wrong way Normal; no swipe before the attempt's time runs out reports None. Its own
// level comes from a bag of levels, and the level's record decides which hints are shown.
class SwipeMiniGame : public MiniGameBase {
public:
    static SwipeMiniGame* Instance;

    std::vector<SwipeMiniGame_difficulty> AllDificulties;
    Camera* UICamera = nullptr; // turns pointer pixels into world units
    SceneObject* ShowArrowParent = nullptr;
    SceneObject* ShowDirectionParent = nullptr;
    SceneObject* DirectionLeft = nullptr;  // shown for a swing from the left
    SceneObject* DirectionRight = nullptr; // shown for a swing from the right
    SceneObject* LeftToRightArrow = nullptr;
    SceneObject* RightToLeftArrow = nullptr;
    Vector2 PressedMousePos;   // world units
    Vector2 UnPressedMousePos; // world units
    // The coming dodge is against the last blow of the round.
    bool LastHit = false;
    DifficultyLevels CurrentDifficulty = DifficultyLevels::Normal;
    std::vector<DifficultyLevels> DiffLevels; // levels still in the bag
    bool StartSwiping = false;                // a press's swipe window is open
    float DetectSwipeDelta = 0.5f;            // world units of horizontal travel that make a swipe
    float lastXCheck = 0.0f;                  // world units, release x - press x
    FighterController* PlayerFighter = nullptr;
    FighterController* EnemyFighter = nullptr; // not read
    AttackDirections CurAttackDirection = AttackDirections::LeftToRight;
    TweenHandle FadeOutDelay; // fades the fighter out again 0.6 s after a swipe, for the next blow

    void StartAction() override;
    void Close() override;
    void RefreshDifficulty();
    // The record for CurrentDifficulty, or null.
    const SwipeMiniGame_difficulty* GetDifficulty() const;
    // Pointer handlers of the click catcher.
    void OnPress();
    void OnUnPress();
    void PlayerClicked();
    // No next blow is coming (the player's fighter fell): the fighter stays visible.
    void CancelFadeOut();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void RecalculateConditions() override;

private:
    Vector2 PointerWorldPosition() const;
    void Swiped(bool toLeft);
};

} // namespace ringside
