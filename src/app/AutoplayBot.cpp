#include "app/AutoplayBot.h"

#include "core/GameController.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cstdlib>

namespace ringside {
namespace {
// A player takes a moment to read the prompt before tapping it.
constexpr double kReactionSeconds = 0.6;
// Shortest gap between two taps on the aim.
constexpr double kAimTapGapSeconds = 0.25;
// The aim's scale runs from 1 to 2; the top of the pulse is shown as exactly 2.
constexpr float kAimPeakScale = 2.0f - 1e-4f;
// An overlay still fading in this faintly is not something a player would tap on yet.
constexpr float kVisibleAlpha = 0.5f;
// A player reads the swipe hint for a moment before swiping.
constexpr double kSwipeReactionSeconds = 0.3;
// A swipe sweeps a fifth of the screen's width in this many frames, then lifts on the next one.
constexpr float kSwipeWidthShare = 0.2f;
constexpr int kSwipeMoves = 6;
// A swipe held this long is lifted after its window has closed (0.5 s), so it is not counted.
constexpr double kTooLateSeconds = 0.7;

// A left-to-right stick this close to a zone's edge (in bar units) is not trusted to be on either side of it.
constexpr float kZoneEdgeMargin = 3.0f;

InputSurface* ReadyCatcher(World& world, const char* name) {
    SceneObject* o = world.Find(name);
    InputSurface* catcher = o ? o->GetComponent<InputSurface>() : nullptr;
    if (!catcher || !catcher->CanReceive() || CanvasGroup::EffectiveAlpha(*o) < kVisibleAlpha) {
        return nullptr;
    }
    return catcher;
}

// A ring's or the shape's size as drawn: the smaller of its two scales, since a locked axis stays 1.
float DrawnSize(const SceneObject& o) {
    const Vector3 s = o.GetTransform().LocalScale;
    return std::min(s.x, s.y);
}

// Where a zone picture reaches along the bar, in the bar's local units.
struct Span {
    float Min = 0.0f, Max = 0.0f;
    bool Inside(float x, float margin) const { return x >= Min + margin && x <= Max - margin; }
    bool Outside(float x, float margin) const { return x < Min - margin || x > Max + margin; }
};

Span SpanOf(const SceneObject& o) {
    const RectTransform* rect = o.GetComponent<RectTransform>();
    const float width = rect ? rect->OffsetMax.x - rect->OffsetMin.x : 0.0f;
    const float half = 0.5f * width * o.GetTransform().LocalScale.x;
    const float centre = o.GetTransform().LocalPosition.x;
    return {centre - half, centre + half};
}

bool Shows(World& world, const char* name) {
    const SceneObject* o = world.Find(name);
    return o && o->IsVisibleInScene() && CanvasGroup::EffectiveAlpha(*o) >= kVisibleAlpha;
}
} // namespace

std::optional<BotSkill> BotSkill::Parse(const std::string& text) {
    BotSkill skill;
    if (text == "perfect") {
        skill.Mode = Kind::Perfect;
    } else if (text == "good") {
        skill.Mode = Kind::Good;
    } else if (text == "normal") {
        skill.Mode = Kind::Normal;
    } else if (text == "random") {
        skill.Mode = Kind::Random;
    } else {
        char* end = nullptr;
        const float p = std::strtof(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !(p >= 0.0f && p <= 1.0f)) {
            return std::nullopt;
        }
        skill.Mode = Kind::Chance;
        skill.PerfectChance = p;
    }
    return skill;
}

AutoplayBot::AutoplayBot(BotSkill skill, std::uint64_t seed)
    : skill_(skill), random_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

void AutoplayBot::Tap(World& world, const InputSurface& surface) {
    const Vector2 point = surface.ScreenCenter();
    world.GetInput().Queue(PointerAction::Press, point);
    world.GetInput().Queue(PointerAction::Release, point);
}

void AutoplayBot::BeforeFrame(World& world) {
    PlayTapToPlay(world);
    PlayAim(world);
    PlayCircle(world);
    PlayLeftToRight(world);
    PlaySwipe(world);
    PlaySlowMoDodge(world);
}

void AutoplayBot::PlayTapToPlay(World& world) {
    SceneObject* prompt = world.Find("TapToPlay");
    InputSurface* tap = prompt ? prompt->GetComponent<InputSurface>() : nullptr;
    const bool promptReady = tap && tap->CanReceive() && CanvasGroup::EffectiveAlpha(*prompt) > 0.99f;
    if (!promptReady) {
        promptSeenAt_ = -1.0;
        return;
    }
    if (promptSeenAt_ < 0.0) {
        promptSeenAt_ = world.Time();
    }
    if (world.Time() - promptSeenAt_ >= kReactionSeconds) {
        Tap(world, *tap);
        promptSeenAt_ = -1.0;
    }
}

double AutoplayBot::Uniform() {
    // The raw engine output is fixed by the standard, unlike std distributions.
    return static_cast<double>(random_()) / 4294967296.0;
}

AutoplayBot::Aim AutoplayBot::ChooseAim() {
    switch (skill_.Mode) {
    case BotSkill::Kind::Perfect:
        return Aim::Perfect;
    case BotSkill::Kind::Good:
        return Aim::Good;
    case BotSkill::Kind::Normal:
        return Aim::Normal;
    case BotSkill::Kind::Random: {
        const double u = Uniform();
        return u < 1.0 / 3.0 ? Aim::Perfect : (u < 2.0 / 3.0 ? Aim::Good : Aim::Normal);
    }
    case BotSkill::Kind::Chance:
        break;
    }
    if (Uniform() < skill_.PerfectChance) {
        return Aim::Perfect;
    }
    return Uniform() < 0.5 ? Aim::Good : Aim::Normal;
}

// Taps the aim's click catcher when the pulse shows what the bot is after: the largest aim for
// Perfect, the "GOOD" label for Good, the "NOT BAD" label for Normal.
void AutoplayBot::PlayAim(World& world) {
    SceneObject* catcherObject = world.Find("AimClickCatcher");
    SceneObject* aim = world.Find("Aim");
    SceneObject* labelObject = world.Find("AimText");
    InputSurface* catcher = catcherObject ? catcherObject->GetComponent<InputSurface>() : nullptr;
    TextLabel* label = labelObject ? labelObject->GetComponent<TextLabel>() : nullptr;
    if (!catcher || !aim || !label || !catcher->CanReceive() || !aim->IsVisibleInScene() ||
        CanvasGroup::EffectiveAlpha(*aim) < kVisibleAlpha || world.Time() < aimReadyAt_) {
        return;
    }
    if (!aimGoal_) {
        aimGoal_ = ChooseAim();
    }
    bool now = false;
    switch (*aimGoal_) {
    case Aim::Perfect:
        now = aim->GetTransform().LocalScale.x >= kAimPeakScale;
        break;
    case Aim::Good:
        now = label->Text == "GOOD";
        break;
    case Aim::Normal:
        now = label->Text == "NOT BAD";
        break;
    }
    if (now) {
        Tap(world, *catcher);
        aimGoal_.reset();
        aimReadyAt_ = world.Time() + kAimTapGapSeconds;
    }
}

// Holds the circle's click catcher and lets go when the shape has grown to what the bot is after:
// midway between the good and the outer ring for Perfect, between the inner and the good ring for
// Good, full size (past the outer ring) for Normal.
void AutoplayBot::PlayCircle(World& world) {
    SceneObject* shape = world.Find("CircleShape");
    SceneObject* inner = world.Find("CircleMinRing");
    SceneObject* good = world.Find("CircleGoodRing");
    SceneObject* outer = world.Find("CirclePerfectRing");
    InputSurface* catcher = ReadyCatcher(world, "CircleClickCatcher");
    if (!catcher || !shape || !inner || !good || !outer) {
        if (circleFingerDown_) {
            world.GetInput().Queue(PointerAction::Release, circleFingerAt_);
            circleFingerDown_ = false;
        }
        circleGoal_.reset();
        return;
    }
    if (!circleFingerDown_) {
        circleGoal_ = ChooseAim();
        circleFingerAt_ = catcher->ScreenCenter();
        world.GetInput().Queue(PointerAction::Press, circleFingerAt_);
        circleFingerDown_ = true;
        return;
    }
    const float size = DrawnSize(*shape);
    const float innerSize = DrawnSize(*inner);
    const float goodSize = DrawnSize(*good);
    const float outerSize = DrawnSize(*outer);
    bool now = false;
    switch (*circleGoal_) {
    case Aim::Perfect:
        now = size >= 0.5f * (goodSize + outerSize);
        break;
    case Aim::Good:
        now = size >= 0.5f * (innerSize + goodSize);
        break;
    case Aim::Normal:
        now = size >= 1.0f;
        break;
    }
    if (now) {
        world.GetInput().Queue(PointerAction::Release, circleFingerAt_);
        circleFingerDown_ = false;
        circleGoal_.reset();
    }
}

// Taps the left-to-right click catcher when the stick is where the bot wants it: inside the
// perfect zone's picture, inside the good one but outside the perfect one, or outside both.
void AutoplayBot::PlayLeftToRight(World& world) {
    SceneObject* stick = world.Find("LeftToRightStick");
    SceneObject* perfect = world.Find("LeftToRightPerfectZone");
    SceneObject* good = world.Find("LeftToRightGoodZone");
    InputSurface* catcher = ReadyCatcher(world, "LeftToRightClickCatcher");
    if (!catcher || !stick || !perfect || !good || world.Time() < leftRightReadyAt_) {
        return;
    }
    if (!leftRightGoal_) {
        leftRightGoal_ = ChooseAim();
    }
    const float x = stick->GetTransform().LocalPosition.x;
    const Span perfectSpan = SpanOf(*perfect);
    const Span goodSpan = SpanOf(*good);
    bool now = false;
    switch (*leftRightGoal_) {
    case Aim::Perfect:
        now = perfectSpan.Inside(x, kZoneEdgeMargin);
        break;
    case Aim::Good:
        now = goodSpan.Inside(x, kZoneEdgeMargin) && perfectSpan.Outside(x, kZoneEdgeMargin);
        break;
    case Aim::Normal:
        now = goodSpan.Outside(x, kZoneEdgeMargin) && perfectSpan.Outside(x, kZoneEdgeMargin);
        break;
    }
    if (now) {
        Tap(world, *catcher);
        leftRightGoal_.reset();
        leftRightReadyAt_ = world.Time() + kAimTapGapSeconds;
    }
}

AutoplayBot::Dodge AutoplayBot::ChooseDodge() {
    const auto wrongOrLate = [this] { return Uniform() < 0.5 ? Dodge::WrongWay : Dodge::TooLate; };
    switch (skill_.Mode) {
    case BotSkill::Kind::Perfect:
        return Dodge::RightWay;
    case BotSkill::Kind::Good:
        return Uniform() < 0.5 ? Dodge::RightWay : wrongOrLate();
    case BotSkill::Kind::Normal:
        return wrongOrLate();
    case BotSkill::Kind::Random: {
        const double u = Uniform();
        return u < 1.0 / 3.0 ? Dodge::RightWay : (u < 2.0 / 3.0 ? Dodge::WrongWay : Dodge::TooLate);
    }
    case BotSkill::Kind::Chance:
        break;
    }
    return Uniform() < skill_.PerfectChance ? Dodge::RightWay : wrongOrLate();
}

void AutoplayBot::LiftSwipeFinger(World& world) {
    if (swipeFingerDown_) {
        world.GetInput().Queue(PointerAction::Release, swipeTo_);
        swipeFingerDown_ = false;
    }
}

// Swipes over the dodge's click catcher along the swing that the screen shows: the arrow or the
// side marker, and only when neither is shown, the enemy's swing itself.
void AutoplayBot::PlaySwipe(World& world) {
    SceneObject* catcherObject = world.Find("SwipeClickCatcher");
    InputSurface* catcher = catcherObject ? catcherObject->GetComponent<InputSurface>() : nullptr;
    if (!catcher || !catcher->CanReceive()) {
        // The attempt is over (swiped, or closed after its time ran out); be ready for the next one.
        LiftSwipeFinger(world);
        swipeSeenAt_ = -1.0;
        swipeGoal_.reset();
        swipeDone_ = false;
        return;
    }
    if (swipeDone_) {
        return;
    }
    if (swipeFingerDown_) {
        if (swipeMoves_ < kSwipeMoves) {
            ++swipeMoves_;
            const float t = static_cast<float>(swipeMoves_) / static_cast<float>(kSwipeMoves);
            world.GetInput().Queue(PointerAction::Move,
                                   {Lerp(swipeFrom_.x, swipeTo_.x, t), Lerp(swipeFrom_.y, swipeTo_.y, t)});
        } else if (*swipeGoal_ != Dodge::TooLate || world.Time() - swipePressedAt_ >= kTooLateSeconds) {
            LiftSwipeFinger(world);
            swipeDone_ = true;
        }
        return;
    }
    if (CanvasGroup::EffectiveAlpha(*catcherObject) < kVisibleAlpha) {
        return;
    }
    if (swipeSeenAt_ < 0.0) {
        swipeSeenAt_ = world.Time();
    }
    if (world.Time() - swipeSeenAt_ < kSwipeReactionSeconds) {
        return;
    }
    std::optional<AttackDirections> swing;
    if (Shows(world, "LeftToRightArrow") || Shows(world, "DirectionLeft")) {
        swing = AttackDirections::LeftToRight;
    } else if (Shows(world, "RightToLeftArrow") || Shows(world, "DirectionRight")) {
        swing = AttackDirections::RightToLeft;
    } else if (GameController::Instance) {
        swing = GameController::Instance->CurrentLastAttackDirection;
    } else {
        return;
    }
    if (!swipeGoal_) {
        swipeGoal_ = ChooseDodge();
    }
    // A swing from left to right is dodged by a swipe to the right.
    const float along = *swing == AttackDirections::LeftToRight ? 1.0f : -1.0f;
    const float sign = *swipeGoal_ == Dodge::WrongWay ? -along : along;
    const float half = 0.5f * kSwipeWidthShare * static_cast<float>(world.ScreenWidth());
    const Vector2 centre = catcher->ScreenCenter();
    swipeFrom_ = {centre.x - sign * half, centre.y};
    swipeTo_ = {centre.x + sign * half, centre.y};
    world.GetInput().Queue(PointerAction::Press, swipeFrom_);
    swipeFingerDown_ = true;
    swipePressedAt_ = world.Time();
    swipeMoves_ = 0;
}

void AutoplayBot::FindSlowMoDodge(World& world) {
    GameController* gc = GameController::Instance;
    if (!gc || !slowMoScene_.expired()) {
        return;
    }
    slowMoScene_ = gc->LifetimeToken();
    slowMoOverlay_ = world.Find("SlowMoDodgeUI");
    SceneObject* catcher = world.Find("SlowMoDodgeClickCatcher");
    slowMoCatcher_ = catcher ? catcher->GetComponent<InputSurface>() : nullptr;
    slowMoStick_ = world.Find("SlowMoDodgeStick");
    slowMoZone_ = world.Find("SlowMoDodgeWinZone");
    if (!slowMoOverlay_ || !slowMoStick_ || !slowMoZone_) {
        slowMoCatcher_ = nullptr;
    }
}

// Taps the slow-motion dodge's click catcher when the stick is, and a frame later still will be,
// inside the win zone's picture (or outside it, for a wrong tap); a late dodge never taps and lets
// the time bar run out.
void AutoplayBot::PlaySlowMoDodge(World& world) {
    FindSlowMoDodge(world);
    if (!slowMoCatcher_ || !slowMoCatcher_->CanReceive() ||
        CanvasGroup::EffectiveAlpha(*slowMoOverlay_) < kVisibleAlpha) {
        slowMoGoal_.reset();
        slowMoLastX_.reset();
        return;
    }
    if (!slowMoGoal_) {
        slowMoGoal_ = ChooseDodge();
    }
    const float x = slowMoStick_->GetTransform().LocalPosition.x;
    if (!slowMoLastX_) {
        slowMoLastX_ = x; // one frame more tells which way the stick runs
        return;
    }
    // The tap is handled during the coming frame, when the stick may have moved on by one step.
    const float next = x + (x - *slowMoLastX_);
    slowMoLastX_ = x;
    const Span zone = SpanOf(*slowMoZone_);
    bool now = false;
    switch (*slowMoGoal_) {
    case Dodge::RightWay:
        now = zone.Inside(x, kZoneEdgeMargin) && zone.Inside(next, kZoneEdgeMargin);
        break;
    case Dodge::WrongWay:
        now = zone.Outside(x, kZoneEdgeMargin) && zone.Outside(next, kZoneEdgeMargin);
        break;
    case Dodge::TooLate:
        break;
    }
    if (now) {
        Tap(world, *slowMoCatcher_);
        slowMoGoal_ = Dodge::TooLate; // one tap per attempt
    }
}

} // namespace ringside
