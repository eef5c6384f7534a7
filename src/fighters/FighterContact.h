#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace ringside {

class Animator;
class Collider;
class FighterController;
class ParticleSystem;
class Transform;

// Where one attack or finishing clip reaches: the striking hand and the clip seconds over which its
// glove is brought onto the target (it arrives a little before the clip's blow mark and lets go after
// `Until`).
struct BlowReach {
    std::string State; // the animator state that plays the clip
    bool LeftHand = false;
    float From = 0.0f;  // clip seconds: the correction starts to blend in
    float Until = 0.0f; // clip seconds: the glove leaves the target
};

// Contact of the fight's blows, from assets/fighters/contact.json. Lengths in metres, times in
// seconds (clip seconds for the reach, scaled game seconds for the reactions), angles in degrees.
struct FighterContactTuning {
    float Gap = 0.012f;          // left between the glove's surface and the target's at the blow mark
    float Lead = 0.03f;          // the glove is on its target from this long before the mark
    float Release = 0.25f;       // and takes this long to go back to the clip's own path after Until
    float ArmShare = 0.96f;      // of the arm's full length that a blow uses before the body steps in
    float MaxStep = 0.6f;        // furthest the body steps toward a target, metres
    float MaxLift = 0.1f;        // furthest it rises (or sinks) toward a much taller (or smaller) one
    float SlipClearance = 0.12f; // a slipped blow passes at least this far from the head's surface
    std::vector<BlowReach> Blows;
    float SnapTime = 0.07f;                 // a struck head or body reaches its furthest then
    float SettleTime = 0.35f;               // and is back in the clip's pose after about three of these
    Vector3 HeadSnap{12.0f, 18.0f, 26.0f};  // by the blow's grade: Normal, Good, Perfect
    Vector3 BodyRecoil{8.0f, 12.0f, 17.0f}; // likewise, for a blow to the body
};

// The touch of a blow, on each fighter model, after its animator has written the pose:
// - while an attack or finishing clip plays, it bends and turns the striking arm so that at the
//   clip's blow mark the glove rests on the opponent's head (or body, for a blow to the lower
//   set), whatever the two fighters' sizes; the marks' times are the clip's own;
// - a blow at a slipping opponent goes to where the head was before the slip, so it passes beside it;
// - at the mark it measures the gap between glove and target (logged in developer mode), starts the
//   opponent's hit particles at the point of contact, a dodge's burst when the blow was slipped, and
//   the opponent's reaction: the head snaps or the body gives way along the blow, by its grade, on
//   top of whatever clip the opponent plays.
class FighterContact : public Component {
public:
    struct Arm {
        Transform* Upper = nullptr; // shoulder joint
        Transform* Lower = nullptr; // elbow joint
        Transform* Glove = nullptr; // the glove's mesh: its centre and its size
    };

    Animator* CurAnimator = nullptr;
    FighterController* Fighter = nullptr;
    FighterContact* Opponent = nullptr;
    Arm LeftArm, RightArm;
    Transform* Hips = nullptr; // moved when the arm alone would not reach
    Transform* Neck = nullptr;
    Transform* Head = nullptr;
    Transform* Spine = nullptr;
    Transform* Chest = nullptr;
    Collider* HeadCollider = nullptr;
    std::vector<Collider*> BodyColliders;      // a blow to the body lands on the nearest
    std::vector<ParticleSystem*> HitParticles; // this fighter's hit bursts: moved to where it is struck
    ParticleSystem* DodgeParticles = nullptr;  // played beside the head when this fighter slips a blow
    std::shared_ptr<const FighterContactTuning> Tuning;

    // The last blow this fighter threw: the gap at its mark (metres; for a slipped blow, how far the
    // glove passed from the head) and the point of contact on the target.
    struct Blow {
        std::string State;
        bool Body = false;
        bool Slipped = false;
        float Gap = 0.0f;
        Vector3 Contact;
    };
    const Blow& LastBlow() const { return lastBlow_; }
    int BlowCount() const { return blowCount_; }

    // The gap between this fighter's glove and the opponent's head or body colliders now, metres
    // (negative when they overlap).
    float GapNow(bool leftHand, bool body) const;
    // True while this fighter's animator plays a dodge.
    bool IsSlipping() const;
    // The point of `body` (or of the head) nearest to `from`, and the outward direction there.
    Vector3 NearestOnTarget(Vector3 from, bool body, Vector3& outward) const;
    // A blow lands on this fighter along `direction` (from the glove into the target), of a grade
    // 0 to 2; its pose gives way on top of the clip for the next fraction of a second.
    void Struck(Vector3 direction, bool body, int grade);

protected:
    void OnCreate() override;

private:
    struct Reach {
        const BlowReach* Blow = nullptr;
        double Mark = 0.0; // clip seconds of the blow mark
        bool Body = false; // the mark's damage direction is the lower set
    };
    const Reach* CurrentReach();
    bool HasTarget() const;
    void OnPosed();
    void ApplyReach(const Reach& reach);
    // Moves the body (its hips) toward the target as far as the arm alone would not reach.
    void StepToward(const Arm& arm, Vector3 aim, float weight);
    void ApplyReaction();
    void OnBlowMark();
    Vector3 AimFor(const Arm& arm, bool body) const;

    std::vector<Reach> reaches_; // per animator state; Blow null when the state throws no blow
    bool resolved_ = false;
    int frozenState_ = -1; // the state whose target froze when the opponent began to slip
    Vector3 frozenAim_;
    Vector3 frozenHead_; // the opponent's head centre when the aim was last taken
    Blow lastBlow_;
    int blowCount_ = 0;
    // The reaction in progress.
    double struckAt_ = -1.0;
    Vector3 struckAxis_;
    float struckAngle_ = 0.0f;
    bool struckBody_ = false;
};

} // namespace ringside
