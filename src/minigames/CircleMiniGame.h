#pragma once

#include "minigames/CircleMiniGame_difficulty.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/Transform.h"

#include <vector>

namespace ringside {

// Three rings are drawn at random sizes; the player holds while a shape grows at a steady rate and
// releases it between the good and the outer ring. Either axis can be locked, so the same game is
// a growing circle, a rising bar or a widening bar.
class CircleMiniGame : public MiniGameBase {
public:
    Transform* MinTransform = nullptr;     // inner ring
    Transform* GoodTransform = nullptr;    // good ring
    Transform* PerfectTransform = nullptr; // outer ring
    Transform* CurrentTransform = nullptr; // the growing shape
    Transform* CircleParent = nullptr;     // target of the feedback pulse
    std::vector<CircleMiniGame_difficulty> AllDificulties;
    // Not read: the record's fields of the same names are used.
    Vector2 SpeedZone, BadMinVec, GoodMinVec, PerfectMinVec;
    Vector3 CurrentValues;     // ring sizes of the attempt: x inner, y good, z outer
    float CurrentValue = 0.0f; // the shape's size now, 0..1
    float CurrentSpeed = 0.0f; // seconds for the shape to grow from 0 to 1
    bool Lock_Y_Axis = false;
    bool Lock_X_Axis = false;

    void StartAction() override;
    // The record for the fight's current mini-game level, or null.
    const CircleMiniGame_difficulty* GetDifficulty() const;
    // Pointer-down and pointer-up handlers of the click catcher.
    void StartHold();
    void StopHold();

protected:
    void OnCreate() override;
    void RecalculateConditions() override;

private:
    Vector3 ScaleFor(float size, float z) const;
};

} // namespace ringside
