#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace ringside {

class Renderer;
class RigidBody;
class SceneObject;
class TextLabel;
class Transform;

// The punching machine that replaces the enemy on bonus levels: it mirrors the knock-out meter on
// three bars, counts the damage collected on its display, swings its bag at every blow and
// stores a damage record beaten by strictly more damage.
class AutomatScript : public Component {
public:
    TextLabel* RecordNumbers = nullptr;  // 3D label: the stored damage record
    TextLabel* CurrentNumbers = nullptr; // 3D label: the damage so far; always a decimal integer
    // The three bars, coloured like the meter's hit fills ("_Color" of their first material).
    Renderer* FirstSprite = nullptr;
    Renderer* SecondSprite = nullptr;
    Renderer* ThirdSprite = nullptr;
    // Carriers of the bars: their local y scale is the fill, 0 empty to 1 full.
    Transform* FirstParent = nullptr;
    Transform* SecondParent = nullptr;
    Transform* ThirdParent = nullptr;
    SceneObject* AutomatParent = nullptr;   // the whole machine
    RigidBody* AddForceRigidBody = nullptr; // the bag, pushed by the blows
    Vector3 ForcePower;                     // newtons, world axes: the force of one blow
    std::int32_t DamageDealt = 0;           // damage collected on the current bonus level

    void EnableAutomat(bool _value);
    void ResetInfo();
    void Hit();
    void UpdateInfo(float _FirstFill, Color FColor, float _SecondFill, Color SColor, float _ThirdFill,
                    Color TColor, std::int32_t _damage);
    // Counts the current display to DamageDealt; with _check, compares with the record 0.5 s later.
    void RefillCurDamage(bool _check);
    void StartCheckingRecord();
    void CheckRecordBeaten();

private:
    void RefillRecordDamage();
    void DownFillCurrentDamage();
};

} // namespace ringside
