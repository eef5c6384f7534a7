#include "app/AutoplayBot.h"

#include "app/FlagValues.h"

#include "core/GameController.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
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

// The pendulum's stick this close to a zone's edge (in stick positions) is not trusted to be on either side
// of it.
constexpr float kPendulumEdgeMargin = 0.004f;
// A pendulum tap locks it for 0.2 s; the bot's next tap waits a little longer.
constexpr double kPendulumTapGapSeconds = 0.25;
// The slingshot's first dot counts as on the aim within this share of the catch radius, and as
// off it beyond the second share.
constexpr float kSlingInsideShare = 0.8f;
constexpr float kSlingOutsideShare = 1.3f;
// A slingshot shot is held at least this long, like a player taking aim.
constexpr double kSlingMinHoldSeconds = 0.25;

// A catcher whose overlay is visible enough to be touched, or null.
bool Ready(const InputSurface* catcher) {
    return catcher && catcher->CanReceive() &&
           CanvasGroup::EffectiveAlpha(catcher->Object()) >= kVisibleAlpha;
}

InputSurface* SurfaceOf(World& world, const char* name) {
    SceneObject* o = world.Find(name);
    return o ? o->GetComponent<InputSurface>() : nullptr;
}

template <typename T> T* ComponentOf(World& world, const std::string& name) {
    SceneObject* o = world.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// The stick position the pendulum's pivot shows: 0 at one end of the swing (pointing left), 1 at
// the other, 0.5 upright.
float PendulumPosition(const SceneObject& pivot) {
    float z = pivot.GetTransform().LocalEulerAngles().z; // read back in [0, 360)
    if (z > 180.0f) {
        z -= 360.0f;
    }
    return (90.0f - z) / 180.0f;
}

Vector2 LocalXY(const SceneObject& o) {
    const Vector3 p = o.GetTransform().LocalPosition;
    return {p.x, p.y};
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
    const float half = 0.5f * width * o.GetTransform().LocalScale->x;
    const float centre = o.GetTransform().LocalPosition->x;
    return {centre - half, centre + half};
}

bool Shows(const SceneObject* o) {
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
        double p = 0.0;
        if (!ParseNumberInRange(text, 0.0, 1.0, p).empty()) {
            return std::nullopt;
        }
        skill.Mode = Kind::Chance;
        skill.PerfectChance = static_cast<float>(p);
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
    FindFightScreen(world);
    PlayTapToPlay(world);
    PlayAim(world);
    PlayCircle(world);
    PlayLeftToRight(world);
    PlayPendulum(world);
    PlaySlingshot(world);
    PlaySwipe(world);
    PlaySlowMoDodge(world);
}

void AutoplayBot::FindFightScreen(World& world) {
    GameController* gc = GameController::Instance;
    if (!gc || !screen_.Scene.expired()) {
        return;
    }
    screen_ = FightScreen();
    screen_.Scene = gc->LifetimeToken();
    screen_.Prompt = world.Find("TapToPlay");
    screen_.AimCatcher = SurfaceOf(world, "AimClickCatcher");
    screen_.Aim = world.Find("Aim");
    screen_.AimLabel = ComponentOf<TextLabel>(world, "AimText");
    if (!screen_.Aim || !screen_.AimLabel) {
        screen_.AimCatcher = nullptr;
    }
    const char* forms[] = {"Circle", "CircleRise", "CircleWiden"};
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = forms[i];
        CircleView& view = screen_.Circles[i];
        view.Catcher = SurfaceOf(world, (prefix + "ClickCatcher").c_str());
        view.Shape = world.Find(prefix + "Shape");
        view.Inner = world.Find(prefix + "MinRing");
        view.Good = world.Find(prefix + "GoodRing");
        view.Outer = world.Find(prefix + "PerfectRing");
        if (!view.Shape || !view.Inner || !view.Good || !view.Outer) {
            view.Catcher = nullptr;
        }
    }
    screen_.SweepCatcher = SurfaceOf(world, "LeftToRightClickCatcher");
    screen_.SweepStick = world.Find("LeftToRightStick");
    screen_.SweepPerfect = world.Find("LeftToRightPerfectZone");
    screen_.SweepGood = world.Find("LeftToRightGoodZone");
    if (!screen_.SweepStick || !screen_.SweepPerfect || !screen_.SweepGood) {
        screen_.SweepCatcher = nullptr;
    }
    screen_.PendulumCatcher = SurfaceOf(world, "PundulumClickCatcher");
    screen_.PendulumPivot = world.Find("PundulumStickPivot");
    screen_.PendulumPerfect = ComponentOf<Image>(world, "FillPerfectR");
    screen_.PendulumGood = ComponentOf<Image>(world, "FillGoodR");
    if (!screen_.PendulumPivot || !screen_.PendulumPerfect || !screen_.PendulumGood) {
        screen_.PendulumCatcher = nullptr;
    }
    screen_.SlingCatcher = SurfaceOf(world, "ParabolaClickCatcher");
    screen_.SlingAim = world.Find("ParabolaAim");
    screen_.SlingFirstDot = world.Find("ParabolaDot0");
    screen_.SlingLabel = ComponentOf<TextLabel>(world, "ParabolaAimText");
    if (!screen_.SlingAim || !screen_.SlingFirstDot || !screen_.SlingLabel) {
        screen_.SlingCatcher = nullptr;
    }
    // A finger left down in the old scene lifts with it.
    circleFingerDown_ = false;
    slingFingerDown_ = false;
}

void AutoplayBot::PlayTapToPlay(World& world) {
    SceneObject* prompt = screen_.Prompt;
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
    InputSurface* catcher = screen_.AimCatcher;
    SceneObject* aim = screen_.Aim;
    TextLabel* label = screen_.AimLabel;
    if (!catcher || !catcher->CanReceive() || !aim->IsVisibleInScene() ||
        CanvasGroup::EffectiveAlpha(*aim) < kVisibleAlpha || world.Time() < aimReadyAt_) {
        return;
    }
    if (!aimGoal_) {
        aimGoal_ = ChooseAim();
    }
    bool now = false;
    switch (*aimGoal_) {
    case Aim::Perfect:
        now = aim->GetTransform().LocalScale->x >= kAimPeakScale;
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

// Holds the click catcher of the circle form on screen (circle, rising or widening bar) and lets
// go when the shape has grown to what the bot is after: midway between the good and the outer ring
// for Perfect, between the inner and the good ring for Good, full size (past the outer ring) for Normal.
void AutoplayBot::PlayCircle(World& world) {
    const CircleView* view = nullptr;
    for (const CircleView& v : screen_.Circles) {
        if (Ready(v.Catcher)) {
            view = &v;
            break;
        }
    }
    if (!view) {
        if (circleFingerDown_) {
            world.GetInput().Queue(PointerAction::Release, circleFingerAt_);
            circleFingerDown_ = false;
        }
        circleGoal_.reset();
        return;
    }
    if (!circleFingerDown_) {
        circleGoal_ = ChooseAim();
        circleFingerAt_ = view->Catcher->ScreenCenter();
        world.GetInput().Queue(PointerAction::Press, circleFingerAt_);
        circleFingerDown_ = true;
        return;
    }
    const float size = DrawnSize(*view->Shape);
    const float innerSize = DrawnSize(*view->Inner);
    const float goodSize = DrawnSize(*view->Good);
    const float outerSize = DrawnSize(*view->Outer);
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
    InputSurface* catcher = screen_.SweepCatcher;
    if (!Ready(catcher) || world.Time() < leftRightReadyAt_) {
        return;
    }
    SceneObject* stick = screen_.SweepStick;
    SceneObject* perfect = screen_.SweepPerfect;
    SceneObject* good = screen_.SweepGood;
    if (!leftRightGoal_) {
        leftRightGoal_ = ChooseAim();
    }
    const float x = stick->GetTransform().LocalPosition->x;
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

// Taps the pendulum's click catcher when the stick's angle is where the bot wants it against the
// zones drawn around the upright: inside the perfect one, inside the good one only, or outside both.
void AutoplayBot::PlayPendulum(World& world) {
    InputSurface* catcher = screen_.PendulumCatcher;
    if (!Ready(catcher) || world.Time() < pendulumReadyAt_) {
        return;
    }
    if (!pendulumGoal_) {
        pendulumGoal_ = ChooseAim();
    }
    // A zone drawn with fill f reaches 360 x f degrees either side of the upright: positions 0.5 +- 2f.
    const float p = PendulumPosition(*screen_.PendulumPivot);
    const float perfect = 2.0f * screen_.PendulumPerfect->FillAmount();
    const float good = 2.0f * screen_.PendulumGood->FillAmount();
    const float off = std::abs(p - 0.5f);
    bool now = false;
    switch (*pendulumGoal_) {
    case Aim::Perfect:
        now = off <= perfect - kPendulumEdgeMargin;
        break;
    case Aim::Good:
        now = off >= perfect + kPendulumEdgeMargin && off <= good - kPendulumEdgeMargin;
        break;
    case Aim::Normal:
        now = off >= std::max(perfect, good) + kPendulumEdgeMargin;
        break;
    }
    if (now) {
        Tap(world, *catcher);
        pendulumGoal_.reset();
        pendulumReadyAt_ = world.Time() + kPendulumTapGapSeconds;
    }
}

void AutoplayBot::LiftSlingFinger(World& world) {
    if (slingFingerDown_) {
        world.GetInput().Queue(PointerAction::Release, slingPressAt_ + slingDrag_);
        slingFingerDown_ = false;
    }
}

// Presses the slingshot's click catcher and drags, watching where the curve's first dot lands:
// each frame it moves the finger by the dot's distance from the aim over how far the dot moved per
// pixel of the last move, so the dot follows the wandering aim. It lets go with the dot on the aim
// while the label shows the grade it is after, or, for Normal, with the label at "NOT BAD" or the
// dot off the aim.
void AutoplayBot::PlaySlingshot(World& world) {
    InputSurface* catcher = screen_.SlingCatcher;
    if (!Ready(catcher)) {
        LiftSlingFinger(world);
        slingGoal_.reset();
        return;
    }
    if (!slingFingerDown_) {
        slingGoal_ = ChooseAim();
        slingPressAt_ = catcher->ScreenCenter();
        slingDrag_ = slingLastDrag_ = {0.0f, 0.0f};
        slingSlope_ = {-1.0f, -1.0f};
        world.GetInput().Queue(PointerAction::Press, slingPressAt_);
        slingFingerDown_ = true;
        slingPressedAt_ = world.Time();
        slingLastDot_ = LocalXY(*screen_.SlingFirstDot);
        return;
    }
    const Vector2 dot = LocalXY(*screen_.SlingFirstDot);
    const Vector2 aim = LocalXY(*screen_.SlingAim);
    const RectTransform* rect = screen_.SlingAim->GetComponent<RectTransform>();
    const float radius =
        0.5f * (rect->OffsetMax.x - rect->OffsetMin.x) * screen_.SlingAim->GetTransform().LocalScale->x;
    const float distance = (aim - dot).Length();
    const std::string& label = screen_.SlingLabel->Text;
    if (world.Time() - slingPressedAt_ >= kSlingMinHoldSeconds) {
        const bool on = distance <= kSlingInsideShare * radius;
        bool now = false;
        switch (*slingGoal_) {
        case Aim::Perfect:
            now = on && label == "PERFECT";
            break;
        case Aim::Good:
            now = on && label == "GOOD";
            break;
        case Aim::Normal:
            now = label == "NOT BAD" || distance >= kSlingOutsideShare * radius;
            break;
        }
        if (now) {
            LiftSlingFinger(world);
            return;
        }
    }
    // The secant of the last move tells how the dot answers the finger, axis by axis; a move too
    // small to tell, or a drag past where the curve stops bending, keeps the previous estimate.
    const Vector2 moved = slingDrag_ - slingLastDrag_;
    const Vector2 answered = dot - slingLastDot_;
    auto learn = [](float& slope, float drag, float dot) {
        if (std::abs(drag) >= 0.5f && dot / drag < -0.05f) {
            slope = std::clamp(dot / drag, -50.0f, -0.05f);
        }
    };
    learn(slingSlope_.x, moved.x, answered.x);
    learn(slingSlope_.y, moved.y, answered.y);
    slingLastDrag_ = slingDrag_;
    slingLastDot_ = dot;
    const Vector2 error = aim - dot;
    const float reach = 0.25f * static_cast<float>(world.ScreenHeight());
    slingDrag_ = {std::clamp(slingDrag_.x + error.x / slingSlope_.x, -reach, reach),
                  std::clamp(slingDrag_.y + error.y / slingSlope_.y, -reach, reach)};
    world.GetInput().Queue(PointerAction::Move, slingPressAt_ + slingDrag_);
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
    FindDodgeGames(world);
    SceneObject* catcherObject = swipeCatcherObject_;
    InputSurface* catcher = swipeCatcher_;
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
    if (Shows(swipeFromLeftHints_[0]) || Shows(swipeFromLeftHints_[1])) {
        swing = AttackDirections::LeftToRight;
    } else if (Shows(swipeFromRightHints_[0]) || Shows(swipeFromRightHints_[1])) {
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

void AutoplayBot::FindDodgeGames(World& world) {
    GameController* gc = GameController::Instance;
    if (!gc || !dodgeScene_.expired()) {
        return;
    }
    dodgeScene_ = gc->LifetimeToken();
    swipeCatcherObject_ = world.Find("SwipeClickCatcher");
    swipeCatcher_ = swipeCatcherObject_ ? swipeCatcherObject_->GetComponent<InputSurface>() : nullptr;
    swipeFromLeftHints_[0] = world.Find("LeftToRightArrow");
    swipeFromLeftHints_[1] = world.Find("DirectionLeft");
    swipeFromRightHints_[0] = world.Find("RightToLeftArrow");
    swipeFromRightHints_[1] = world.Find("DirectionRight");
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
    FindDodgeGames(world);
    if (!slowMoCatcher_ || !slowMoCatcher_->CanReceive() ||
        CanvasGroup::EffectiveAlpha(*slowMoOverlay_) < kVisibleAlpha) {
        slowMoGoal_.reset();
        slowMoLastX_.reset();
        return;
    }
    if (!slowMoGoal_) {
        slowMoGoal_ = ChooseDodge();
    }
    const float x = slowMoStick_->GetTransform().LocalPosition->x;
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
