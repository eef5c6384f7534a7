#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/RigidBody.h"

#include <vector>

namespace ringside {

class FighterController;

// Receives the fighter model's animation events and forwards them to the fighter, the fight, the
// camera and the sounds on the exact frame of the animation; owns the model's ragdoll.
class FighterAnimEventsCatcher : public Component {
public:
    Animator* CurAnimator = nullptr;
    FighterController* thisFController = nullptr;
    std::vector<Collider*> AllColliders;
    std::vector<RigidBody*> AllRigidbodies;
    RigidBody* HeadRigidBody = nullptr;
    bool UpdateRagdollEnable = false;
    Vector3 HeadHitForce{30000.0f, 30000.0f, 0.0f};       // newtons, world axes
    Vector3 HeadHorizontalHitForce{30000.0f, 0.0f, 0.0f}; // newtons, world axes

    // Animation events.
    void Attack(int _DamageDirection);
    void DeathFall();
    void AttackSound();
    void PlayMaleAttackSound();
    void StartSlow(int _value);
    void SetAttackDirection(int _value);
    void StartGlobalSloeSpeed();
    void SetNormalGlobalSpeed();
    void FinishAttack_Head();
    void FinishAttack_Head_Horizontal();
    void CameraToFinishingMove();
    void CameraToNormal();
    void FinishedFinishingMove();
    void DirectOpponentHitParticles();

    // Ragdoll.
    void GetRagdoll();
    void EnableRagdoll(bool _value);
    void RagdollHitHead();
    void RagdollHitHead_horizontal();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void RegisterEvents();
};

} // namespace ringside
