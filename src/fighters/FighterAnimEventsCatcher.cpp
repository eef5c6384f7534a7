/*
 * Turns marks in animation clips into game actions and switches the model between animation and
 * physics. On creation it collects the animator and the ragdoll bodies, then registers a handler
 * for each event name; from there the animator drives the calls, which go on to the fighter, game,
 * camera and sound controllers. The ragdoll methods work on the bodies collected at creation.
 * thisFController is not filled in here and must be assigned before the first event that uses it.
 */
#include "fighters/FighterAnimEventsCatcher.h"

#include "core/GameController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "presentation/CameraContoller.h"
#include "presentation/SoundController.h"

namespace ringside {
namespace {
// Without a SoundController in place the sound is skipped and the rest of the event still takes
// effect.
void Sound(SoundNames name) {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(name);
    }
}
} // namespace

void FighterAnimEventsCatcher::OnCreate() {
    // Has to come first: it finds CurAnimator, and RegisterEvents registers nothing while that is
    // null.
    GetRagdoll();
    RegisterEvents();
}

void FighterAnimEventsCatcher::OnFrame() {
    // A one-shot request: setting the flag switches the ragdoll on at the next frame, and clearing
    // it here keeps the velocities from being zeroed again every frame.
    if (UpdateRagdollEnable) {
        UpdateRagdollEnable = false;
        EnableRagdoll(true);
    }
}

void FighterAnimEventsCatcher::RegisterEvents() {
    if (!CurAnimator) {
        return;
    }
    // The clips name these methods; each handler gets the event's integer argument.
    const std::pair<const char*, void (FighterAnimEventsCatcher::*)(int)> withArgument[] = {
        {"Attack", &FighterAnimEventsCatcher::Attack},
        {"StartSlow", &FighterAnimEventsCatcher::StartSlow},
        {"SetAttackDirection", &FighterAnimEventsCatcher::SetAttackDirection},
    };
    // The init-capture copies the member pointer into the handler, which is called long after this
    // loop and its local table are gone.
    for (const auto& [name, method] : withArgument) {
        CurAnimator->AddEventHandler(
            name, [this, method = method](int argument) { (this->*method)(argument); }, this);
    }
    // These methods take no argument, so their handlers drop the event's integer. The strings must
    // match the clips letter for letter, including "StartGlobalSloeSpeed"; CheckFighterClips also
    // looks for some of them by name.
    const std::pair<const char*, void (FighterAnimEventsCatcher::*)()> plain[] = {
        {"DeathFall", &FighterAnimEventsCatcher::DeathFall},
        {"AttackSound", &FighterAnimEventsCatcher::AttackSound},
        {"PlayMaleAttackSound", &FighterAnimEventsCatcher::PlayMaleAttackSound},
        {"StartGlobalSloeSpeed", &FighterAnimEventsCatcher::StartGlobalSloeSpeed},
        {"SetNormalGlobalSpeed", &FighterAnimEventsCatcher::SetNormalGlobalSpeed},
        {"FinishAttack_Head", &FighterAnimEventsCatcher::FinishAttack_Head},
        {"FinishAttack_Head_Horizontal", &FighterAnimEventsCatcher::FinishAttack_Head_Horizontal},
        {"CameraToFinishingMove", &FighterAnimEventsCatcher::CameraToFinishingMove},
        {"CameraToNormal", &FighterAnimEventsCatcher::CameraToNormal},
        {"FinishedFinishingMove", &FighterAnimEventsCatcher::FinishedFinishingMove},
        {"DirectOpponentHitParticles", &FighterAnimEventsCatcher::DirectOpponentHitParticles},
    };
    for (const auto& [name, method] : plain) {
        CurAnimator->AddEventHandler(
            name, [this, method = method](int) { (this->*method)(); }, this);
    }
}

// The direction comes from the clip: CheckAttack accepts 0 for an upper blow and 1 for a lower
// one, and requires exactly one such event per attack clip.
void FighterAnimEventsCatcher::Attack(int _DamageDirection) {
    Log::Info("ATTACK: " + Object().Name());
    thisFController->FighterPerformedHit(_DamageDirection);
}

void FighterAnimEventsCatcher::DeathFall() {
    Log::Info("DeathFall: " + Object().Name());
    thisFController->PlayDeathParticles();
}

void FighterAnimEventsCatcher::AttackSound() {
    thisFController->StartAttackSound();
}

void FighterAnimEventsCatcher::PlayMaleAttackSound() {
    Sound(SoundNames::MaleAttack);
}

void FighterAnimEventsCatcher::StartSlow(int _value) {
    Log::Info("StartSlow: " + Object().Name());
    // The direction is stored before slow motion starts, so it is already current when StartSlowMo
    // runs.
    thisFController->SetAttackDirection(_value);
    thisFController->StartSlowMo();
}

void FighterAnimEventsCatcher::SetAttackDirection(int _value) {
    thisFController->SetAttackDirection(_value);
}

void FighterAnimEventsCatcher::StartGlobalSloeSpeed() {
    GameController::Instance->StartGlobalSlowMo();
}

void FighterAnimEventsCatcher::SetNormalGlobalSpeed() {
    GameController::Instance->GlobalSpeedToNormal();
}

// The blow of a finishing move. CheckFinishingMove accepts either this event or the horizontal
// one, which differs only in the target passed on.
void FighterAnimEventsCatcher::FinishAttack_Head() {
    Log::Info("FinishAttack_Head: " + Object().Name());
    thisFController->FinishHimAttack(FinishAttackTargets::Head);
    Sound(SoundNames::Swoosh);
}

void FighterAnimEventsCatcher::FinishAttack_Head_Horizontal() {
    Log::Info("FinishAttack_Head_Horizontal: " + Object().Name());
    thisFController->FinishHimAttack(FinishAttackTargets::Head_Horizontal);
    Sound(SoundNames::Swoosh);
}

void FighterAnimEventsCatcher::CameraToFinishingMove() {
    CameraContoller::Instance->WindCameraToFinishingMove();
}

void FighterAnimEventsCatcher::CameraToNormal() {
    CameraContoller::Instance->WindCameraToDefault();
}

// Ends the finishing move, and the fight flow waits for it, so the clip must raise it after the
// blow.
void FighterAnimEventsCatcher::FinishedFinishingMove() {
    GameController::Instance->FinishedFinishingMove();
}

void FighterAnimEventsCatcher::DirectOpponentHitParticles() {
    thisFController->DirectOpponentHitParticles();
}

// Takes a snapshot of the hierarchy: bodies added later are not switched by EnableRagdoll until
// this runs again.
void FighterAnimEventsCatcher::GetRagdoll() {
    CurAnimator = GetComponent<Animator>();
    AllColliders = Object().GetComponentsInChildren<Collider>();
    AllRigidbodies = Object().GetComponentsInChildren<RigidBody>();
    // A head body assigned beforehand is kept and the search is skipped.
    if (!HeadRigidBody) {
        // The last body in hierarchy order whose object name contains "Head" wins.
        for (RigidBody* body : AllRigidbodies) {
            // The match is case-sensitive and accepts the word anywhere: "Head_01" counts, "head"
            // does not.
            if (body->Object().Name().find("Head") != std::string::npos) {
                HeadRigidBody = body;
            }
        }
    }
}

// Hands the pose over between animator and physics. The animator is switched off before the bodies
// are released, so the two do not both drive the bones.
void FighterAnimEventsCatcher::EnableRagdoll(bool _value) {
    if (_value) {
        CurAnimator->SetEnabled(false);
        for (RigidBody* body : AllRigidbodies) {
            body->IsKinematic = false;
            // Starts the fall from rest, dropping any speed the body had while it was kinematic.
            body->SetVelocity({});
        }
    } else {
        CurAnimator->SetEnabled(true);
        for (RigidBody* body : AllRigidbodies) {
            body->IsKinematic = true;
        }
    }
}

// Call after EnableRagdoll(true), which releases the head body and zeroes its velocity; speed
// gained before that would be lost. Without a head body nothing happens.
void FighterAnimEventsCatcher::RagdollHitHead() {
    if (HeadRigidBody) {
        HeadRigidBody->AddForce(HeadHitForce);
    }
}

void FighterAnimEventsCatcher::RagdollHitHead_horizontal() {
    if (HeadRigidBody) {
        HeadRigidBody->AddForce(HeadHorizontalHitForce);
    }
}

} // namespace ringside
