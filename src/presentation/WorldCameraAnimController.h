#pragma once

#include "platform/engine/Animator.h"

namespace ringside {

// Short authored camera animations (shakes and side pans), each one trigger of CameraAnim.
class WorldCameraAnimController : public Component {
public:
    static WorldCameraAnimController* Instance;

    Animator* CameraAnim = nullptr; // may be empty: then every call does nothing

    void ShakeBossAppear() { Fire("BossAppear"); }
    void ShakeBossFootStep() { Fire("BossFoot"); }
    void ShakeSmall() { Fire("SmallShake"); }
    // The harder shake of a Perfect hit, fired together with ShakeBossAppear.
    void ShakePerfectHit() { Fire("PerfectHit"); }
    void CameraToLeft() { Fire("CameraToLeft"); }
    void CameraToRight() { Fire("CameraToRight"); }

protected:
    void OnCreate() override { Instance = this; }
    void OnDestroy() override;

private:
    void Fire(const char* trigger) {
        if (CameraAnim) {
            CameraAnim->SetTrigger(trigger);
        }
    }
};

} // namespace ringside
