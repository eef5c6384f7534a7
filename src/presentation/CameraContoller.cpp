/*
 * Glides the camera rig between poses with a sequence that drives one tween. WindTo stops the
 * sequence in CurrentWinding before starting the next, so two glides do not compete for the rig.
 */
#include "presentation/CameraContoller.h"

#include "platform/engine/TweenHandle.h"

namespace ringside {

CameraContoller* CameraContoller::Instance = nullptr;

void CameraContoller::OnCreate() {
    Instance = this;
    // Writes through CameraAnimParent, which must therefore be set by now.
    ToNormalInstant();
}

void CameraContoller::OnDestroy() {
    // If another instance has since replaced this one, its pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void CameraContoller::ToNormalInstant() {
    CameraAnimParent->LocalPosition = DefaultCameraPos;
    CameraAnimParent->SetLocalEulerAngles(DefaultCameraRot);
}

void CameraContoller::WindTo(Vector3 position, Vector3 angles) {
    StopSequence(CurrentWinding);
    CurrentWinding = StartSequence(Winding(position, angles));
}

Sequence CameraContoller::Winding(Vector3 _targetPos, Vector3 _targetRot) {
    Transform* rig = CameraAnimParent;
    const Vector3 startPos = rig->LocalPosition;
    // Angles are interpolated as plain numbers from the engine's [0, 360) reading, with no wrap.
    const Vector3 startRot = rig->LocalEulerAngles();
    TweenHandle glide =
        StartTween(0.0f, 1.0f, 0.3f, [rig, startPos, startRot, _targetPos, _targetRot](float t) {
            rig->LocalPosition = startPos + (_targetPos - startPos) * t;
            // From 350 to 10 degrees, t = 0.5 gives 180: the long way round.
            rig->SetLocalEulerAngles(startRot + (_targetRot - startRot) * t);
        });
    co_await glide;
}

} // namespace ringside
