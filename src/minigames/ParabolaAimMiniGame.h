#pragma once

#include "minigames/MiniGameBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace ringside {

// Where a drag puts the curve's two moving control points, in the curve's local space.
struct ParabolaControlPoints {
    float XDelta = 0.0f, YDelta = 0.0f; // horizontal and vertical drag amounts, 0..1
    Vector2 Mid, Tip;
};

// A slingshot on the wandering, pulsing aim: the player presses anywhere and drags; a dotted curve
// from a fixed start point bends away from the drag. On release the dot next to the curve's tip must
// lie inside the aim (whose catch radius grows with its pulse); then the pulse value is the grade.
// The aim, the control points and the dots share one local space (reference-layout units).
class ParabolaAimMiniGame : public MiniGameBase {
public:
    Camera* UICamera = nullptr; // turns pointer pixels into world units: a full drag is 2 of them
    Transform* FinalPointTransform = nullptr;
    Transform* MidPointTransform = nullptr;
    Transform* StartPointTransform = nullptr;  // never moved by code
    std::vector<TweenHandle> AdditionalTweens; // the value cycle's tweens; only Close kills them
    std::vector<Image*> ParabolaPoints;        // the dots, tip first; at least one
    Vector2 PressedMousePos;                   // world units
    SceneObject* ParabolaParent = nullptr;     // holder of the dots, shown while the finger is down
    Transform* Aim_Parent = nullptr;           // local position wanders, uniform scale pulses 1..2
    Image* Aim_Image = nullptr;
    Image* Aim_Image_under = nullptr; // tinted like the aim at alpha 0.3
    Vector2 LeftTopMax;
    Vector2 RightBotMax;
    float MaxStepLength = 3.0f; // seconds of one pulse
    float PerfectBot = 0.8f;
    float GoodBot = 0.4f;
    Transform* AnimTransform = nullptr; // target of the feedback pulse
    TextLabel* AimText = nullptr;
    float CurrentAimValue = 0.0f; // pulse value shown now, 0..1
    Color NormalColor;
    Color GoodColor; // kept for the scene; the pulse blends normal to perfect only
    Color PerfectColor;
    SequenceHandle CurrentAimMovingCoro;
    Color TmpUnderClr{0.0f, 0.0f, 0.0f, 0.0f};
    SequenceHandle CurrentAimingCatcherCoro; // empty while no value cycle runs
    float CurrentDistance = 0.0f;            // aim to first dot, written every frame of a hold
    float CircleRadius = 0.5f;               // catch radius at aim scale 1, in the shared local space
    Vector2 CurrentMousePos;                 // world units
    Vector2 MousePosDelta;
    float XDelta = 0.0f;                         // 0..1
    float YDelta = 0.0f;                         // 0..1
    Vector2 FinalPosBorderVecX{500.0f, -500.0f}; // tip x for a full drag left (x) and right (y)
    Vector2 FinalPosBorderVecY{500.0f, -500.0f}; // tip y for a full drag down (x) and up (y)
    float FinalPosBorder = 500.0f;               // kept for the scene; not read
    float LeftMidPosBorder = 500.0f;             // mid point's sideways travel for a full drag

    void StartAction() override;
    void Close() override;
    // Pointer-down and pointer-up handlers of the click catcher.
    void StartHold();
    void StopHold();
    // Whether the first dot lies inside the aim's catch radius.
    bool IfWithinCircle() const;
    // Places the control points and the dots from the pointer's current position.
    void RecalculatePath();
    // The control points for a drag of `mousePosDelta` world units with the given borders: a full
    // drag (2 units) to the right moves the mid point and the tip left, one down moves them up.
    static ParabolaControlPoints ControlPointsFor(Vector2 mousePosDelta, Vector2 finalPosBorderVecX,
                                                  Vector2 finalPosBorderVecY, float leftMidPosBorder);
    // The point at t of the quadratic curve from the tip through the mid point to the start.
    static Vector2 CurvePoint(Vector2 tip, Vector2 mid, Vector2 start, float t);
    Sequence AimMovingCoro();
    Sequence AimingCatcherCoro();
    void ChangeAimText(float _val);

protected:
    void OnFrame() override;
    void KillTweens() override;
    void RecalculateConditions() override {} // the tuning values are plain scene fields

private:
    Vector2 PointerWorldPosition() const;
    void SetAimColor(Color color);
    void PulseUpdate(float v);
};

} // namespace ringside
