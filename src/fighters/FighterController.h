#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sequence.h"

#include <vector>

namespace ringside {

class AutomatScript;
class FighterCustomizer;
class FighterAnimEventsCatcher;

// One fighter in the ring: turns the fight flow's orders into its model's animator parameters,
// plays its particles and sounds, changes its animation speed for slow motion, hands its body to
// the ragdoll, fades its meshes, and forwards its animation marks to the fight controller.
class FighterController : public Component {
public:
    static FighterController* EnemyFighterInstance;
    static FighterController* PlayerFighterInstance;

    Animator* FighterAnimator = nullptr;
    int OverrideIdleType = 0;
    bool RandomIdle = false;
    std::vector<Renderer*> AllSkinnedMeshes;
    bool IsPlayer = false;
    ParticleSystem* HitParticles = nullptr;
    ParticleSystem* HitParticlesBOT = nullptr;
    ParticleSystem* DeathParticles = nullptr;
    ParticleSystem* HitParticles_Good = nullptr;
    ParticleSystem* HitParticles_Perfect = nullptr;
    ParticleSystem* HitParticles_Good_BOT = nullptr;
    ParticleSystem* HitParticles_Perfect_BOT = nullptr;
    ParticleSystem* KnockOutParticles = nullptr; // a knock-out blow's burst, besides the hit's own
    bool DodgeNextAttack = false;
    AutomatScript* CurrentAutomat = nullptr;
    FighterCustomizer* CurCustomizer = nullptr;
    FighterAnimEventsCatcher* CurrentAnimCatcher = nullptr;
    int AttackType = 0; // grade of the player's hit in progress, a MiniGameResults value
    SequenceHandle CurrentAlphaWinding;

    void SetIdleAnim();
    void RandomizeNextAttack();
    void RandomizeGetDamage();
    void StartNormalAttacking();
    void StartCoolAttacking();
    void StartAttacking();
    void FinishAttack();
    void StartDodge();
    void StartStunned();
    void StartFinishingMove();
    void StartVictory();
    void SetToIdleInstant();
    void SetToIdleAnim();
    void GetDamage(int _DamageDirection);
    void Death(int _DamageDirection);
    void DamageEffect(int _DamageDirection);
    void GetDamage_Finishing(FinishAttackTargets _target);
    void EnableRagdoll();
    void DisableRagdoll();
    void SetSlowMoSpeed() { FighterAnimator->Speed = 0.01f; }
    void SetSemiSlowMoSpeed() { FighterAnimator->Speed = 0.1f; }
    void SetHalfSpeed() { FighterAnimator->Speed = 0.2f; }
    void ReturnNormalSpeed() { FighterAnimator->Speed = 1.0f; }
    void ChangeAlphaOfMesh(float _alpha);
    float GetCurrentAlpha();
    void WindAlphaToZero() { StartAlphaWinding(0.0f); }
    void WindAlphaToOne() { StartAlphaWinding(1.0f); }
    void Create();
    void SetAttackDirection(int _direction);

    // From the model's animation events.
    void FighterPerformedHit(int _DamageDirection);
    void StartSlowMo();
    void FinishHimAttack(FinishAttackTargets _target);
    void DirectOpponentHitParticles();
    void PlayHitParticles();
    void PlayDeathParticles();
    void StartAttackSound();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ChangeState(FighterAnimStates state) { FighterAnimator->ChangeState(static_cast<int>(state)); }
    void StartAlphaWinding(float target);
    Sequence AlphaWinding(float target);
    bool IsBonusLevel() const;
    static void Play(ParticleSystem* particles);
};

} // namespace ringside
