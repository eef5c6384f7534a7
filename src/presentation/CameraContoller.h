#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Transform.h"

namespace ringside {

// The camera director: one stored pose per phase of the fight; each move glides the rig from
// wherever it is to the target pose in 0.3 s, and the last move requested wins.
class CameraContoller : public Component {
public:
    static CameraContoller* Instance;

    Transform* CameraAnimParent = nullptr;
    Vector3 DefaultCameraPos, DefaultCameraRot;
    Vector3 CharacterCameraPos, CharacterCameraRot;
    Vector3 FinishingMoveCameraPos, FinishingMoveCameraRot;
    Vector3 PlayerWinPos, PlayerWinRot;
    Vector3 EnemyWinPos, EnemyWinRot;
    Vector3 PlayerDodgePos, PlayerDodgeRot;
    Vector3 AutomatPos, AutomatRot;
    Vector3 AutomatRecordPos, AutomatRecordRot;
    SequenceHandle CurrentWinding;

    // Default pose at once; a move in progress goes on.
    void ToNormalInstant();
    void WindCameraToDefault() { WindTo(DefaultCameraPos, DefaultCameraRot); }
    void WindCameraToCharacter() { WindTo(CharacterCameraPos, CharacterCameraRot); }
    void WindCameraToAutomat() { WindTo(AutomatPos, AutomatRot); }
    void WindCameraToDodge() { WindTo(PlayerDodgePos, PlayerDodgeRot); }
    void WindCameraToFinishingMove() { WindTo(FinishingMoveCameraPos, FinishingMoveCameraRot); }
    void WindCameraToVictory() { WindTo(PlayerWinPos, PlayerWinRot); }
    void WindCameraToDefeat() { WindTo(EnemyWinPos, EnemyWinRot); }
    void WindCameraToAutomatRecord() { WindTo(AutomatRecordPos, AutomatRecordRot); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void WindTo(Vector3 position, Vector3 angles);
    Sequence Winding(Vector3 _targetPos, Vector3 _targetRot);
};

} // namespace ringside
