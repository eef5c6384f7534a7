/*
 * Carries out the fight's orders for one fighter and reports back what its clips do. Orders draw
 * random clip variants, set animator parameters and start particles, sounds, ragdoll and fades;
 * reports such as FighterPerformedHit and FinishHimAttack pass to GameController, with IsPlayer
 * choosing the player's or the enemy's handler. The two fighters reach each other through the
 * static instances, and an enemy's hit effects depend on the AttackType of GameController's
 * PlayerFighter. Variants are drawn before the state change that uses them, so the animator finds
 * them already set.
 */
#include "fighters/FighterController.h"

#include "core/GameController.h"
#include "fighters/FighterAnimEventsCatcher.h"
#include "fighters/FighterCustomizer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TweenHandle.h"
#include "platform/services/Device.h"
#include "presentation/SoundController.h"
#include "presentation/WorldCameraAnimController.h"
#include "progression/AutomatScript.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"

namespace ringside {

// Each slot is filled by the fighter's OnCreate and is null before that and after its OnDestroy,
// so users must check it.
FighterController* FighterController::EnemyFighterInstance = nullptr;
FighterController* FighterController::PlayerFighterInstance = nullptr;

namespace {
constexpr const char* kColor = "_Color";

void Sound(SoundNames name) {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(name);
    }
}
} // namespace

// IsPlayer and FighterAnimator must be set before this runs: the first picks the static slot, and
// SetIdleAnim uses the second unchecked.
void FighterController::OnCreate() {
    (IsPlayer ? PlayerFighterInstance : EnemyFighterInstance) = this;
    SetIdleAnim();
    if (CurrentAutomat) {
        CurrentAutomat->EnableAutomat(false);
    }
}

void FighterController::OnDestroy() {
    FighterController*& slot = IsPlayer ? PlayerFighterInstance : EnemyFighterInstance;
    // A newer fighter may have taken the slot since; only the one still registered clears it, so
    // destroying an old fighter does not unregister its successor.
    if (slot == this) {
        slot = nullptr;
    }
}

bool FighterController::IsBonusLevel() const {
    return PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.IsItBonusLevel();
}

void FighterController::Play(ParticleSystem* particles) {
    if (particles) {
        particles->Play();
    }
}

// RandomIdle wins over OverrideIdleType, because its value is written second.
void FighterController::SetIdleAnim() {
    FighterAnimator->SetInteger("IdleType", OverrideIdleType);
    if (RandomIdle) {
        FighterAnimator->SetInteger("IdleType", Random::Range(0, 7));
    }
}

// Draws all the attack, dodge and finishing variants together, so the order that follows finds a
// fresh value whichever kind it is.
void FighterController::RandomizeNextAttack() {
    FighterAnimator->SetInteger("FinishingMovesVariant", Random::Range(0, 8));
    FighterAnimator->SetInteger("DodgeVariants", Random::Range(0, 2));
    FighterAnimator->SetInteger("NormalAttackVariant", Random::Range(0, 3));
    // On a bonus level the player's fighter uses only the first two strong variants.
    const int strongVariants = IsPlayer && IsBonusLevel() ? 2 : 3;
    FighterAnimator->SetInteger("CollAttackVariant", Random::Range(0, strongVariants));
}

void FighterController::RandomizeGetDamage() {
    FighterAnimator->SetInteger("GetDamageVariant", Random::Range(0, 2));
}

// A normal attack is AttakingNow 1 and a strong one 2. The value is held and not consumed by the
// animator's transition, so it stays until FinishAttack clears it.
void FighterController::StartNormalAttacking() {
    Log::Info("StartNormalAttacking " + Object().Name());
    RandomizeNextAttack();
    FighterAnimator->SetInteger("AttakingNow", 1);
}

void FighterController::StartCoolAttacking() {
    Log::Info("StartCoolAttacking " + Object().Name());
    RandomizeNextAttack();
    FighterAnimator->SetInteger("AttakingNow", 2);
}

void FighterController::StartAttacking() {
    RandomizeNextAttack();
    FighterAnimator->SetInteger("AttakingNow", 1);
    RandomizeNextAttack();
}

// Attack states are entered while AttakingNow is 1 or 2, so without this reset the fighter could
// go on to another attack.
void FighterController::FinishAttack() {
    FighterAnimator->SetInteger("AttakingNow", 0);
}

void FighterController::StartDodge() {
    RandomizeNextAttack();
    ChangeState(FighterAnimStates::Dodge);
}

void FighterController::StartStunned() {
    ChangeState(FighterAnimStates::Stunned);
}

void FighterController::StartFinishingMove() {
    RandomizeNextAttack();
    ChangeState(FighterAnimStates::FinishingMove);
}

void FighterController::StartVictory() {
    FighterAnimator->SetInteger("VictoryVariant", Random::Range(0, 10));
    ChangeState(FighterAnimStates::Victory);
}

void FighterController::SetToIdleInstant() {
    ChangeState(FighterAnimStates::InstantIdle);
}
void FighterController::SetToIdleAnim() {
    ChangeState(FighterAnimStates::Idle);
}

// Runs on the fighter that is struck. A direction other than 0 or 1 only loses the particles; the
// reaction, shake and sounds still follow. The variant is drawn before the state change so that
// this hit's clip uses it.
void FighterController::GetDamage(int _DamageDirection) {
    if (PlayerSaves::Instance->IsVibrationsOn) {
        Device::Current().Vibrate();
    }
    RandomizeGetDamage();
    ChangeState(FighterAnimStates::GetDamage);
    DamageEffect(_DamageDirection);
    // On a bonus level the machine takes the place of the hidden enemy model, so it has to show
    // the hit.
    if (!IsPlayer && IsBonusLevel() && CurrentAutomat) {
        CurrentAutomat->Hit();
    }
    if (WorldCameraAnimController::Instance) {
        WorldCameraAnimController::Instance->ShakeBossAppear();
        // A Perfect hit of the player's lands harder: a stronger shake on top of every hit's.
        if (!IsPlayer && GameController::Instance &&
            GameController::Instance->PlayerFighter->AttackType ==
                static_cast<int>(MiniGameResults::Perfect)) {
            WorldCameraAnimController::Instance->ShakePerfectHit();
        }
    }
    Sound(SoundNames::FistHit);
    Sound(SoundNames::MaleGetDamage);
}

void FighterController::Death(int _DamageDirection) {
    DamageEffect(_DamageDirection);
    Play(KnockOutParticles);
    ChangeState(FighterAnimStates::Death);
    Sound(SoundNames::FistHit);
    Sound(SoundNames::MaleDeath);
}

// Direction 0 is a hit to the upper part and 1 to the lower; other values show nothing. A struck
// player gets the plain burst, while a struck enemy's depends on the player's AttackType:
// direction 1 with AttackType 2 plays HitParticles_Perfect_BOT. Without a GameController the grade
// is 0, the plain burst.
void FighterController::DamageEffect(int _DamageDirection) {
    if (_DamageDirection != 0 && _DamageDirection != 1) {
        return;
    }
    const bool upper = _DamageDirection == 0;
    if (IsPlayer) {
        Play(upper ? HitParticles : HitParticlesBOT);
        return;
    }
    const int grade = GameController::Instance ? GameController::Instance->PlayerFighter->AttackType : 0;
    if (grade == 1) {
        Play(upper ? HitParticles_Good : HitParticles_Good_BOT);
    } else if (grade == 2) {
        Play(upper ? HitParticles_Perfect : HitParticles_Perfect_BOT);
    } else {
        Play(upper ? HitParticles : HitParticlesBOT);
    }
}

// The ragdoll is switched on before the push, so that the force acts on a body that physics
// already moves. No animator state is asked for here, and a target other than the two head ones
// gets only the burst and the sounds.
void FighterController::GetDamage_Finishing(FinishAttackTargets _target) {
    if (_target == FinishAttackTargets::Head_Horizontal) {
        CurrentAnimCatcher->EnableRagdoll(true);
        CurrentAnimCatcher->RagdollHitHead_horizontal();
    } else if (_target == FinishAttackTargets::Head) {
        CurrentAnimCatcher->EnableRagdoll(true);
        CurrentAnimCatcher->RagdollHitHead();
    }
    Play(HitParticles_Perfect);
    Sound(SoundNames::FistHit);
    Sound(SoundNames::MaleDeath);
}

void FighterController::EnableRagdoll() {
    CurrentAnimCatcher->EnableRagdoll(true);
}
void FighterController::DisableRagdoll() {
    CurrentAnimCatcher->EnableRagdoll(false);
}

// Changes alpha alone and keeps each material's own colour. All materials end with the same value,
// which lets GetCurrentAlpha read just the first one.
void FighterController::ChangeAlphaOfMesh(float _alpha) {
    for (Renderer* mesh : AllSkinnedMeshes) {
        for (auto& material : mesh->Materials()) {
            Color c = material->GetColor(kColor);
            c.a = _alpha;
            material->SetColor(kColor, c);
        }
    }
}

// With no mesh or material to read, the fighter counts as fully opaque.
float FighterController::GetCurrentAlpha() {
    if (AllSkinnedMeshes.empty() || AllSkinnedMeshes.front()->Materials().empty()) {
        return 1.0f;
    }
    return AllSkinnedMeshes.front()->Materials().front()->GetColor(kColor).a;
}

void FighterController::StartAlphaWinding(float target) {
    StopSequence(CurrentAlphaWinding);
    CurrentAlphaWinding = StartSequence(AlphaWinding(target));
}

// Meshes are enabled before a fade to 1, or it would run unseen, and disabled only once a fade to
// 0 has ended. The comparisons are exact, so pass 1 or 0 itself; a target in between leaves the
// enabled flags as they are.
Sequence FighterController::AlphaWinding(float target) {
    if (target == 1.0f) {
        for (Renderer* mesh : AllSkinnedMeshes) {
            mesh->SetEnabled(true);
        }
    }
    co_await StartTween(GetCurrentAlpha(), target, 0.3f, [this](float a) { ChangeAlphaOfMesh(a); });
    if (target == 0.0f) {
        for (Renderer* mesh : AllSkinnedMeshes) {
            mesh->SetEnabled(false);
        }
    }
}

// Prepares the fighter for a new fight. For the enemy on a bonus level the model is hidden, the
// machine shown and the rest skipped; otherwise the model comes back and whatever the last fight
// left, such as a ragdoll, disabled meshes or a faded alpha, is undone before the idle pose is
// set.
void FighterController::Create() {
    SceneObject& model = CurrentAnimCatcher->Object();
    if (!IsPlayer && IsBonusLevel()) {
        model.SetShown(false);
        if (CurrentAutomat) {
            CurrentAutomat->EnableAutomat(true);
        }
        if (ProgressionBridge::Instance) {
            ProgressionBridge::Instance->UpdateEnemyIcon(true);
        }
        return;
    }
    if (!IsPlayer && ProgressionBridge::Instance) {
        ProgressionBridge::Instance->UpdateEnemyIcon(false);
    }
    model.SetShown(true);
    if (CurrentAutomat) {
        CurrentAutomat->EnableAutomat(false);
    }
    DisableRagdoll();
    for (Renderer* mesh : AllSkinnedMeshes) {
        mesh->SetEnabled(true);
    }
    ChangeAlphaOfMesh(1.0f);
    if (IsPlayer) {
        SetToIdleInstant();
    } else if (CurCustomizer) {
        // A state asked for while the model was hidden (the machine's hits on a bonus level) would
        // be taken at the body shape's reference-pose advance and spoil it: it is dropped.
        FighterAnimator->ResetTrigger("ChangeState");
        CurCustomizer->RandomizeAll();
        // Out of the reference pose before the first frame is drawn, as the player is.
        SetToIdleInstant();
    }
}

// The number is cast without a range check, so the value in the clip's event must match an
// AttackDirections entry.
void FighterController::SetAttackDirection(int _direction) {
    GameController::Instance->CurrentLastAttackDirection = static_cast<AttackDirections>(_direction);
}

// Called on the attacker, not on the one struck. GameController must exist here, as in the other
// reports below, because Instance is used unchecked.
void FighterController::FighterPerformedHit(int _DamageDirection) {
    RandomizeNextAttack();
    if (IsPlayer) {
        GameController::Instance->PlayerAttacked(_DamageDirection);
    } else {
        GameController::Instance->EnemyAttacked(_DamageDirection);
    }
}

void FighterController::StartSlowMo() {
    if (IsPlayer) {
        GameController::Instance->PlayerStartedSlowMo();
    } else {
        GameController::Instance->FightersSlowMo();
    }
}

void FighterController::FinishHimAttack(FinishAttackTargets _target) {
    if (IsPlayer) {
        GameController::Instance->FinishingHitBy_Player(_target);
    } else {
        GameController::Instance->FinishingHitBy_Enemy(_target);
    }
}

// Shows a hit on the other fighter without going through GameController, so it starts no damage
// reaction and changes no state.
void FighterController::DirectOpponentHitParticles() {
    FighterController* opponent = IsPlayer ? EnemyFighterInstance : PlayerFighterInstance;
    if (opponent) {
        opponent->PlayHitParticles();
    }
}

// The burst is fixed by side here: an enemy shows the Perfect one whatever the player's AttackType
// is.
void FighterController::PlayHitParticles() {
    Play(IsPlayer ? HitParticles : HitParticles_Perfect);
    Sound(SoundNames::FistHit);
}

void FighterController::PlayDeathParticles() {
    Play(DeathParticles);
    Sound(SoundNames::FallSound);
}

void FighterController::StartAttackSound() {
    Sound(SoundNames::MaleAttack);
}

} // namespace ringside
