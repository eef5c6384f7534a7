/*
 * Corrects a fighter's pose after the animator has written it, so that a punching glove meets the
 * opponent, and lays a short recoil over the pose of a fighter that was struck. OnCreate hooks the
 * animator twice: each written pose runs OnPosed, and each blow mark of a clip runs OnBlowMark. A
 * posed frame first brings the striking arm to its aim and then adds this fighter's own recoil. A
 * mark measures the gap, moves the opponent's particles and calls Struck on the opponent's
 * component, whose later posed frames play the recoil out. Both paths find the current blow
 * through the table that CurrentReach builds.
 */
#include "fighters/FighterContact.h"

#include "core/GameController.h"
#include "diagnostics/DeveloperMode.h"
#include "fighters/FighterController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace ringside {
namespace {

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector of length 1e-6 or less has no usable direction, so `fallback` is returned as given,
// without being normalized; a caller chooses what a missing direction should mean.
Vector3 Normalized(Vector3 v, Vector3 fallback = {0.0f, 1.0f, 0.0f}) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : fallback;
}
Vector3 Times(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// Taking atan2 of the cross and dot products needs no unit vectors and stays accurate when the two
// are almost parallel, where an acos would lose digits. The result is 0 to pi radians.
float AngleBetween(Vector3 a, Vector3 b) {
    return std::atan2(Cross(a, b).Length(), Dot(a, b));
}
// `axis` must have unit length, or the quaternion is not a pure rotation. A quarter turn about Y
// gives (0, 0.707, 0, 0.707), since the sine and cosine take half the angle.
Quaternion AngleAxis(float radians, Vector3 axis) {
    const float s = std::sin(radians * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f)};
}
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// A rotation of `bone` about its own origin, in world axes.
void TurnInWorld(Transform& bone, Quaternion turn) {
    // Multiplying on the left applies the turn after the rotation the bone already has, which
    // makes its axis a world axis; on the right it would be an axis of the bone itself.
    bone.SetWorldRotation(turn * bone.WorldRotation());
}

// Bends the elbow and then turns the shoulder so that `tip` (a point carried by the lower arm) comes
// to `target`, keeping the arm's own bending plane. A straight arm bends its elbow downwards. Three passes:
// a body's non-uniform shape scale skews the first answer by a few millimetres.
void ReachFor(Transform& upper, Transform& lower, const Transform& tip, Vector3 target) {
    constexpr Vector3 kDown{0.0f, -1.0f, 0.0f};
    for (int pass = 0; pass < 3; ++pass) {
        const Vector3 a = upper.WorldPosition();
        const Vector3 b = lower.WorldPosition();
        const Vector3 c = tip.WorldPosition();
        const float upperLength = (b - a).Length();
        const float lowerLength = (c - b).Length();
        // A bone of almost no length would make the division below blow up, so the arm keeps its
        // present pose.
        if (upperLength < 1e-4f || lowerLength < 1e-4f) {
            return;
        }
        // Keeps the distance to one that a triangle with these two sides can have. With an upper
        // arm of 0.30 and a lower arm of 0.25, a target 0.70 away is treated as 0.5499 and one
        // 0.02 away as 0.051; the arm then still points at the target without touching it.
        const float reach = std::clamp((target - a).Length(), std::abs(upperLength - lowerLength) + 1e-3f,
                                       upperLength + lowerLength - 1e-4f);
        const float elbowNow = AngleBetween(a - b, c - b);
        // The law of cosines gives the elbow angle for that distance: sides 0.30 and 0.25 with a
        // reach of 0.40 give -0.0075 / 0.15 = -0.05, an elbow of about 93 degrees.
        const float cosine = (upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                             (2.0f * upperLength * lowerLength);
        const float elbowWanted = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        Vector3 plane = Cross(c - a, b - a);
        // With shoulder, elbow and tip almost in line the cross product is near zero and holds no
        // bending plane, so one is made from the arm's direction and straight down.
        if (plane.Length() < 1e-5f) {
            plane = Cross(c - a, kDown);
        }
        // About this normal a positive difference opens the elbow and a negative one folds it,
        // because the normal is built with the elbow's own side of the arm.
        TurnInWorld(lower, AngleAxis(elbowWanted - elbowNow, Normalized(plane)));
        // The elbow's turn has moved the tip, so its position is read again; the `c` from above
        // would aim the shoulder with an outdated direction.
        const Vector3 from = tip.WorldPosition() - a;
        const Vector3 to = target - a;
        const Vector3 axis = Cross(from, to);
        if (axis.Length() > 1e-7f) {
            TurnInWorld(upper, AngleAxis(AngleBetween(from, to), Normalized(axis)));
        }
    }
}

// A collider's shape in world space at one moment. It goes out of date as soon as a bone moves, so
// it is built again for each query and not kept.
struct ColliderShapeNow {
    Vector3 Center;
    Quaternion Rotation;
    Vector3 Half; // box: half extents; sphere: x = radius
    bool Sphere = false;
};

// The centre's offset takes the signed scale, so a mirrored bone keeps its collider on the
// mirrored side, while sizes take the absolute scale to stay positive. A sphere reads Size.x as
// its radius and grows by the largest axis; a box reads Size as full lengths, so 0.4 under a scale
// of -1.5 gives a half extent of 0.3.
ColliderShapeNow ShapeOf(const Collider& collider) {
    const Transform& t = collider.Object().GetTransform();
    const Vector3 scale = t.WorldScale();
    const Vector3 absScale{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    ColliderShapeNow s;
    s.Rotation = t.WorldRotation();
    s.Center = t.WorldPosition() + s.Rotation.Rotate(Times(collider.Center.Get(), scale));
    if (collider.Shape.Get() == ColliderShape::Sphere) {
        s.Sphere = true;
        s.Half = {collider.Size->x * std::max({absScale.x, absScale.y, absScale.z}), 0.0f, 0.0f};
    } else {
        s.Half = Times(collider.Size.Get(), absScale) * 0.5f;
    }
    return s;
}

// The point of the shape's surface nearest to `from`, with the outward direction there (toward
// `from`, or toward `away` when `from` is inside).
Vector3 Nearest(const ColliderShapeNow& s, Vector3 from, Vector3 away, Vector3& outward) {
    if (s.Sphere) {
        // The direction from the centre through `from` serves inside the sphere as well as
        // outside; `away` counts only when `from` lies on the centre itself.
        outward = Normalized(from - s.Center, Normalized(away - s.Center));
        return s.Center + outward * s.Half.x;
    }
    const Quaternion inverse = s.Rotation.Inverse();
    const Vector3 local = inverse.Rotate(from - s.Center);
    const Vector3 clamped{std::clamp(local.x, -s.Half.x, s.Half.x), std::clamp(local.y, -s.Half.y, s.Half.y),
                          std::clamp(local.z, -s.Half.z, s.Half.z)};
    // Clamping changes the point only when it lies outside the box. With half extents (0.2, 0.3,
    // 0.1), a local (0.5, 0.1, 0) becomes (0.2, 0.1, 0) and the outward direction is the box's +X.
    if (!(clamped == local)) {
        const Vector3 point = s.Center + s.Rotation.Rotate(clamped);
        outward = Normalized(from - point);
        return point;
    }
    // Inside: out through the face nearest to `away`.
    const Vector3 toward = inverse.Rotate(away - s.Center);
    Vector3 face = local;
    Vector3 normal;
    float best = -1e9f;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = axis == 0 ? s.Half.x : axis == 1 ? s.Half.y : s.Half.z;
        const float along = axis == 0 ? toward.x : axis == 1 ? toward.y : toward.z;
        // Dividing by the half extent compares how near each face is in proportion to the box. For
        // a direction of (0.1, 0.15, 0) and half extents (0.2, 0.5, 0.1) the scores are 0.5, 0.3
        // and 0, so the X face wins although Y is longer.
        const float score = std::abs(along) / std::max(half, 1e-4f);
        if (score > best) {
            best = score;
            normal = {axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f};
            normal = normal * (along < 0.0f ? -1.0f : 1.0f);
            // Only the winning axis moves out to its face; the other two coordinates stay, so the
            // exit point lies straight out from `from`.
            face = {axis == 0 ? normal.x * half : local.x, axis == 1 ? normal.y * half : local.y,
                    axis == 2 ? normal.z * half : local.z};
        }
    }
    outward = s.Rotation.Rotate(normal);
    return s.Center + s.Rotation.Rotate(face);
}

float GloveRadius(const Transform& glove) {
    const Vector3 scale = glove.WorldScale();
    // The glove mesh is a unit-diameter sphere; its largest half-axis keeps it out of the target.
    return 0.5f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

// The animation marks at which a blow lands.
constexpr std::string_view kBlowMarks[] = {"Attack", "FinishAttack_Head", "FinishAttack_Head_Horizontal"};

bool IsBlowMark(const std::string& method) {
    return std::find(std::begin(kBlowMarks), std::end(kBlowMarks), method) != std::end(kBlowMarks);
}

} // namespace

void FighterContact::OnCreate() {
    if (!CurAnimator) {
        CurAnimator = GetComponent<Animator>(); // the model's own, like the event bridge's
    }
    // Without an animator nothing is hooked. CurrentReach uses CurAnimator unchecked and relies on
    // this, since it is reached only through the two callbacks below.
    if (!CurAnimator) {
        return;
    }
    CurAnimator->Posed.Add([this] { OnPosed(); }, this);
    for (std::string_view mark : kBlowMarks) {
        CurAnimator->AddEventHandler(
            std::string(mark), [this](int) { OnBlowMark(); }, this);
    }
}

// Finds the blow of the state now playing, or null when it throws none. The table has one entry
// per animator state and is filled once, on the first call that has both a controller and a
// Tuning; a later change of either is not picked up. Its entries point into Tuning->Blows, so that
// vector must not change afterwards.
const FighterContact::Reach* FighterContact::CurrentReach() {
    const AnimatorController* controller = CurAnimator->Controller();
    if (!controller || !Tuning) {
        return nullptr;
    }
    if (!resolved_) {
        resolved_ = true;
        reaches_.assign(controller->States.size(), {});
        for (std::size_t i = 0; i < controller->States.size(); ++i) {
            const AnimatorStateDef& state = controller->States[i];
            const auto blow = std::find_if(Tuning->Blows.begin(), Tuning->Blows.end(),
                                           [&](const BlowReach& b) { return b.State == state.Name; });
            if (blow == Tuning->Blows.end()) {
                continue;
            }
            const AnimationClip& clip = *controller->Clips[static_cast<std::size_t>(state.Clip)];
            // The first blow mark in the clip sets the time. Only an "Attack" with argument 1 aims
            // at the body; the finishing marks aim at the head. A configured clip without a mark
            // keeps a null Blow and is treated as no blow.
            for (const ClipEvent& e : clip.Events) {
                if (IsBlowMark(e.Method)) {
                    reaches_[i] = {&*blow, e.Time, e.Method == "Attack" && e.Argument == 1};
                    break;
                }
            }
        }
    }
    const int state = CurAnimator->CurrentState();
    if (state < 0 || static_cast<std::size_t>(state) >= reaches_.size() || !reaches_[state].Blow) {
        return nullptr;
    }
    return &reaches_[state];
}

// Rests on the animator's state names: renaming a dodge state so that it no longer starts with
// "Dodge" would make blows follow and strike the dodging fighter.
bool FighterContact::IsSlipping() const {
    return CurAnimator && CurAnimator->CurrentStateName().starts_with("Dodge");
}

// Falls back to the head when the fighter has no body colliders. HeadCollider must be set whenever
// the head is used; callers check it beforehand.
Vector3 FighterContact::NearestOnTarget(Vector3 from, bool body, Vector3& outward) const {
    if (!body || BodyColliders.empty()) {
        return Nearest(ShapeOf(*HeadCollider), from, from, outward);
    }
    Vector3 best;
    float bestDistance = 1e9f;
    for (const Collider* collider : BodyColliders) {
        Vector3 normal;
        const Vector3 point = Nearest(ShapeOf(*collider), from, from, normal);
        // The distance is signed, negative inside a shape, so the collider the point is deepest in
        // wins: 0.05 outside one and 0.02 inside another picks the second, at -0.02.
        const float distance = Dot(from - point, normal);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
            outward = normal;
        }
    }
    return best;
}

// Measures from the glove's centre and takes its radius off: a centre 0.15 from the surface with a
// radius of 0.12 leaves 0.03, and a centre 0.05 away gives -0.07, an overlap. Without an opponent
// or its head collider the result is 0.
float FighterContact::GapNow(bool leftHand, bool body) const {
    if (!Opponent || !Opponent->HeadCollider) {
        return 0.0f;
    }
    const Arm& arm = leftHand ? LeftArm : RightArm;
    const Vector3 glove = arm.Glove->WorldPosition();
    Vector3 outward;
    const Vector3 point = Opponent->NearestOnTarget(glove, body, outward);
    const float centreToSurface = Dot(glove - point, outward);
    return centreToSurface - GloveRadius(*arm.Glove);
}

// Returns where the glove's centre should go, not the point of contact: the surface point moved
// outward by the radius plus Gap, for example 0.12 + 0.012 = 0.132.
Vector3 FighterContact::AimFor(const Arm& arm, bool body) const {
    const Vector3 glove = arm.Glove->WorldPosition();
    const Vector3 shoulder = arm.Upper->WorldPosition();
    Vector3 outward;
    Vector3 point = Opponent->NearestOnTarget(glove, body, outward);
    // A clip's glove that has gone into or past the target comes back to the side facing the shoulder.
    if (Dot(glove - point, outward) < 0.0f || Dot(outward, shoulder - point) < 0.0f) {
        point = Opponent->NearestOnTarget(shoulder, body, outward);
    }
    return point + outward * (GloveRadius(*arm.Glove) + Tuning->Gap);
}

bool FighterContact::HasTarget() const {
    // The punching machine stands in for a hidden enemy: its blows keep the clip's own path.
    return Opponent && Opponent->HeadCollider && Opponent->Object().IsVisibleInScene();
}

void FighterContact::OnPosed() {
    if (const Reach* reach = CurrentReach(); reach && HasTarget()) {
        ApplyReach(*reach);
    } else {
        // No state has the index -1, so a later blow, even from the same state, cannot take up the
        // aim of an earlier one.
        frozenState_ = -1;
    }
    ApplyReaction();
}

void FighterContact::ApplyReach(const Reach& reach) {
    const BlowReach& blow = *reach.Blow;
    const float t = static_cast<float>(CurAnimator->StateTime());
    const float mark = static_cast<float>(reach.Mark);
    const float held = mark - Tuning->Lead;
    // The weight says how much of the correction applies. With From 0.20, a mark at 0.50, Lead
    // 0.03, Until 0.60 and Release 0.25 it is 0.5 at 0.335, full from 0.47 to 0.60, back to 0.5 at
    // 0.725 and 0 from 0.85.
    float weight = 0.0f;
    if (t >= blow.From && t < held) {
        weight = Smooth((t - blow.From) / std::max(held - blow.From, 1e-3f));
    } else if (t >= held && t <= blow.Until) {
        weight = 1.0f;
    } else if (t > blow.Until) {
        weight = 1.0f - Smooth((t - blow.Until) / std::max(Tuning->Release, 1e-3f));
    }
    Arm& arm = blow.LeftHand ? LeftArm : RightArm;
    // The target is followed up to the mark and kept where the glove met it afterwards; a slipping
    // opponent leaves the blow aimed where the head was as the slip began.
    const int state = CurAnimator->CurrentState();
    const ColliderShapeNow head = ShapeOf(*Opponent->HeadCollider);
    // The aim is taken before the weight is looked at, so a slip that begins ahead of From still
    // finds the place the head had left.
    if (t <= mark && !Opponent->IsSlipping()) {
        frozenAim_ = AimFor(arm, reach.Body);
        frozenHead_ = head.Center;
        frozenState_ = state;
    }
    // A different frozenState_ means no aim was taken during this state, as when the opponent was
    // already slipping as it began; the clip's own path is then kept.
    if (weight <= 0.0f || frozenState_ != state) {
        return;
    }
    Vector3 aim = frozenAim_;
    if (Opponent->IsSlipping()) {
        // The glove keeps to the side the head left, clear of it by SlipClearance.
        const Vector3 moved = frozenHead_ - head.Center;
        const Vector3 away = Normalized({moved.x, 0.0f, moved.z}, {});
        const float wanted = head.Half.x + GloveRadius(*arm.Glove) + Tuning->SlipClearance;
        const Vector3 from = aim - head.Center;
        const float along = Dot(from, away);
        // Finds the shift along `away` that puts the aim exactly `wanted` from the head's centre.
        // With wanted 0.36 and an aim 0.20 out along `away`, lack is 0.0896 and the shift is 0.36
        // - 0.20 = 0.16. A lack of zero or less means the aim is clear already.
        const float lack = wanted * wanted - Dot(from, from);
        if (lack > 0.0f) {
            aim = aim + away * (std::sqrt(along * along + lack) - along);
        }
    }
    // The body steps first because that carries the arm along; the glove is read only afterwards,
    // so the arm bends just for what remains.
    StepToward(arm, aim, weight);
    const Vector3 glove = arm.Glove->WorldPosition();
    ReachFor(*arm.Upper, *arm.Lower, *arm.Glove, glove + (aim - glove) * weight);
}

void FighterContact::StepToward(const Arm& arm, Vector3 aim, float weight) {
    if (!Hips) {
        return;
    }
    const Vector3 shoulder = arm.Upper->WorldPosition();
    const float upperLength = (arm.Lower->WorldPosition() - shoulder).Length();
    const float lowerLength = (arm.Glove->WorldPosition() - arm.Lower->WorldPosition()).Length();
    // The arm is not thrown to its full length: a locked elbow looks like a reach, not a punch.
    const float reach = Tuning->ArmShare * (upperLength + lowerLength);
    const Vector3 toAim = aim - shoulder;
    float rise = toAim.y;
    float lift = 0.0f;
    // The body rises or sinks only when the height alone uses over nine tenths of the reach. With
    // a reach of 0.5 and a rise of 0.5, the lift is 0.05 and 0.45 is left for the arm.
    if (std::abs(rise) > 0.9f * reach) {
        lift = std::clamp(rise - std::copysign(0.9f * reach, rise), -Tuning->MaxLift, Tuning->MaxLift);
        rise -= lift;
    }
    const Vector3 flat{toAim.x, 0.0f, toAim.z};
    const float across = flat.Length();
    // The horizontal distance the arm can cover at that height: reach 0.5 and rise 0.45 allow
    // 0.218, so a target 0.40 across needs a step of 0.182. When MaxLift leaves the rise above the
    // reach, the max keeps the root at 0. A target nearer than this never pushes the body back.
    const float allowed = std::sqrt(std::max(reach * reach - rise * rise, 0.0f));
    const float step = std::clamp(across - allowed, 0.0f, Tuning->MaxStep);
    if (step <= 0.0f && lift == 0.0f) {
        return;
    }
    const Vector3 move = Normalized(flat, {}) * step + Vector3{0.0f, lift, 0.0f};
    Hips->SetWorldPosition(Hips->WorldPosition() + move * weight);
}

void FighterContact::OnBlowMark() {
    const Reach* reach = CurrentReach();
    if (!reach || !HasTarget()) {
        return;
    }
    const BlowReach& blow = *reach->Blow;
    const Arm& arm = blow.LeftHand ? LeftArm : RightArm;
    const Vector3 glove = arm.Glove->WorldPosition();
    Blow b;
    b.State = blow.State;
    b.Body = reach->Body;
    // A set DodgeNextAttack counts as a slip even when the opponent's animator is not in a dodge
    // state at this mark.
    b.Slipped = Opponent->IsSlipping() || (Opponent->Fighter && Opponent->Fighter->DodgeNextAttack);
    // A slipped blow is measured against the head even if it was aimed at the body.
    b.Gap = GapNow(blow.LeftHand, b.Slipped ? false : b.Body);
    Vector3 outward;
    b.Contact = Opponent->NearestOnTarget(glove, b.Slipped ? false : b.Body, outward);
    // Recorded before the slip returns below, so BlowCount and LastBlow include slipped blows.
    lastBlow_ = b;
    ++blowCount_;
    if (DeveloperMode::IsOn()) {
        if (b.Slipped) {
            Log::Info(FormatText("blow: {} slipped, glove passes {:.3f} m from the head", b.State, b.Gap));
        } else {
            Log::Info(FormatText("blow: {} glove-to-{} {:.3f} m", b.State, b.Body ? "body" : "head", b.Gap));
        }
    }
    if (b.Slipped) {
        if (Opponent->DodgeParticles) {
            Opponent->DodgeParticles->Object().GetTransform().SetWorldPosition(glove);
            Opponent->DodgeParticles->Play();
        }
        return;
    }
    // The opponent's bursts start where the glove meets it (they play once the fight flow decides).
    for (ParticleSystem* particles : Opponent->HitParticles) {
        particles->Object().GetTransform().SetWorldPosition(b.Contact);
    }
    int grade = 0;
    // Only the player's blows carry a grade; the enemy's stay at 0. The clamp keeps the range that
    // Struck expects.
    if (Fighter && Fighter->IsPlayer && GameController::Instance && GameController::Instance->PlayerFighter) {
        grade = std::clamp(GameController::Instance->PlayerFighter->AttackType, 0, 2);
    }
    // `outward` points from the target to the glove, so it is reversed to give the direction of
    // the blow.
    Opponent->Struck(outward * -1.0f, b.Body, grade);
}

// Runs on the struck fighter and only records the recoil; ApplyReaction plays it from the next
// posed frame. A second blow replaces one still in progress and starts its time again.
void FighterContact::Struck(Vector3 direction, bool body, int grade) {
    if (!Tuning) {
        return;
    }
    // The struck part tips along the blow's horizontal direction, about the axis across it.
    const Vector3 flat = Normalized({direction.x, 0.0f, direction.z}, {0.0f, 0.0f, 1.0f});
    // Up crossed with the blow's direction gives the axis about which a positive angle tips the
    // part along the blow: a blow toward +Z turns about +X.
    struckAxis_ = Normalized(Cross({0.0f, 1.0f, 0.0f}, flat));
    const Vector3 angles = body ? Tuning->BodyRecoil : Tuning->HeadSnap;
    const float degrees = grade >= 2 ? angles.z : grade == 1 ? angles.y : angles.x;
    struckAngle_ = degrees * 3.14159265f / 180.0f;
    struckBody_ = body;
    struckAt_ = GetWorld().Time();
}

void FighterContact::ApplyReaction() {
    if (struckAt_ < 0.0 || !Tuning) {
        return;
    }
    const float since = static_cast<float>(GetWorld().Time() - struckAt_);
    // Up to its furthest in SnapTime, then back along a soft exponential.
    const float snap = std::max(Tuning->SnapTime, 1e-3f);
    // With SnapTime 0.07 and SettleTime 0.35 the peak is at 0.07 s, 37% is left at 0.42 s, and the
    // recoil ends after 1.47 s, when under 2% remains and the cut is hard to see.
    const float shape =
        since < snap ? Smooth(since / snap) : std::exp(-(since - snap) / std::max(Tuning->SettleTime, 1e-3f));
    if (since > snap + 4.0f * Tuning->SettleTime) {
        struckAt_ = -1.0;
        return;
    }
    // The whole angle is applied on every frame, not an increment, because the animator has
    // written a new pose beneath it.
    const float angle = struckAngle_ * shape;
    Transform* lowerPart = struckBody_ ? Spine : Neck;
    Transform* upperPart = struckBody_ ? Chest : Head;
    // The turn is shared so the bend spreads over two joints: 18 degrees become 7.2 on the lower
    // part and 10.8 on the upper. A joint that is not set is left out.
    if (lowerPart) {
        TurnInWorld(*lowerPart, AngleAxis(angle * 0.4f, struckAxis_));
    }
    if (upperPart) {
        TurnInWorld(*upperPart, AngleAxis(angle * 0.6f, struckAxis_));
    }
}

} // namespace ringside
