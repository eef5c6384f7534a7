#pragma once

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TweenHandle.h"

#include <vector>

namespace ringside {

// The dodge overlay of the enemy's slow-motion blow: a stick sweeps along a bar while a 3 s time
// bar fills; a tap while the stick is strictly inside the win zone dodges. The answer goes to
// GameController::ContinueAfterSlow, a full time bar counting as no. Not a MiniGameBase: the
// scene starts it, nothing in the game's code does.
class SlowMoDodgeUI : public Component {
public:
    CanvasGroup* CurrenCanvasGroup = nullptr;
    SceneObject* ClickCatcher = nullptr;
    Image* FillingImage = nullptr;
    Vector2 CurrentWinZone;     // open interval (x, y) of stick positions that dodge
    float CurrentFilling = 0.0f; // time bar, 0 to 1
    std::vector<TweenHandle> AllTweens;
    Transform* Stick = nullptr;
    Vector2 StickTransformMaxPos; // the stick's local x at stick position 0 (x) and 1 (y)
    Transform* WinZoneTransform = nullptr;
    Vector2 WinZineTransformMaxPos; // the zone picture's local x for a zone centre of 0 (x) and 1 (y)
    SequenceHandle CurrentMoving;  // the time bar
    float StickSpeed = 1.0f;       // seconds of one sweep from end to end
    float CurrentStickPos = 0.0f;  // in [0, 1]
    SequenceHandle CurrentRightToLeft; // the sweep

    // Fixed tuning of every run (assets/minigames/slowmo_dodge.json).
    Vector2 ZoneCentreRange{0.2f, 0.8f};
    Vector2 ZoneScaleRange{1.0f, 2.0f};
    float ZoneHalfWidthPerScale = 0.065f; // half the zone's width, in stick positions, per unit of x scale
    Vector2 StickSpeedRange{0.5f, 1.0f};  // seconds of one sweep
    float TimeBarSeconds = 3.0f;

    void StartAction();
    // Tap handler of the click catcher (false); the full time bar calls it with true.
    void PlayerClicked(bool _fail);

protected:
    void OnCreate() override;

private:
    void SetRandomWinZone();
    Sequence Moving();
    Sequence RightToLeft();
    void KillTweens();
    void ApplyStick(float p);
};

} // namespace ringside
