#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace ringside {

class World;
class InputSurface;
class SceneObject;
class Image;
class TextLabel;

// How the bot grades its own attempts: always one grade, a random one, or Perfect with chance p.
// Dodges know only Perfect (the right way) and the rest: `perfect` always swipes the right way,
// `normal` the wrong way or too late, `good` the right way half of the time, `random` each of
// right, wrong and too late a third of the time, p the right way with chance p. In the slow-motion
// dodge the right way is a tap with the stick inside the win zone, the wrong way one outside it,
// and too late no tap at all.
struct BotSkill {
    enum class Kind { Perfect, Good, Normal, Random, Chance };
    Kind Mode = Kind::Random;
    float PerfectChance = 0.0f;

    // "perfect", "good", "normal", "random" or a number in [0, 1]; nullopt for anything else.
    static std::optional<BotSkill> Parse(const std::string& text);
};

// Plays like a finger on the screen: it looks at what the interface shows and presses input
// surfaces at their centre through the world's pointer queue. It never calls game operations.
// Its own choices come from a generator of its own, so the game's random stream is the same
// whether or not the bot plays.
class AutoplayBot {
public:
    explicit AutoplayBot(BotSkill skill, std::uint64_t seed = 1);

    // Called before every frame.
    void BeforeFrame(World& world);

private:
    enum class Aim { Perfect, Good, Normal };
    enum class Dodge { RightWay, WrongWay, TooLate };

    // What the fight scene shows the bot (the prompt and the attack mini-games), found once for each fight
    // scene loaded.
    struct CircleView {
        InputSurface* Catcher = nullptr;
        SceneObject *Shape = nullptr, *Inner = nullptr, *Good = nullptr, *Outer = nullptr;
    };
    struct FightScreen {
        std::weak_ptr<const int> Scene; // lifetime of the fight controller they were found with
        SceneObject* Prompt = nullptr;  // the tap-to-play prompt
        InputSurface* AimCatcher = nullptr;
        SceneObject* Aim = nullptr;
        TextLabel* AimLabel = nullptr;
        CircleView Circles[3]; // the circle, the rising bar, the widening bar
        InputSurface* SweepCatcher = nullptr;
        SceneObject *SweepStick = nullptr, *SweepPerfect = nullptr, *SweepGood = nullptr;
        InputSurface* PendulumCatcher = nullptr;
        SceneObject* PendulumPivot = nullptr;
        Image *PendulumPerfect = nullptr, *PendulumGood = nullptr;
        InputSurface* SlingCatcher = nullptr;
        SceneObject *SlingAim = nullptr, *SlingFirstDot = nullptr;
        TextLabel* SlingLabel = nullptr;
    };

    void FindFightScreen(World& world);
    void PlayTapToPlay(World& world);
    void PlayAim(World& world);
    Aim ChooseAim();
    void PlayCircle(World& world);
    void PlayLeftToRight(World& world);
    void PlayPendulum(World& world);
    void PlaySlingshot(World& world);
    void LiftSlingFinger(World& world);
    void PlaySwipe(World& world);
    Dodge ChooseDodge();
    void LiftSwipeFinger(World& world);
    void PlaySlowMoDodge(World& world);
    void FindDodgeGames(World& world);
    double Uniform(); // [0, 1) from the bot's own generator
    void Tap(World& world, const InputSurface& surface);

    BotSkill skill_;
    std::mt19937 random_;
    FightScreen screen_;
    double promptSeenAt_ = -1.0; // game time the tap-to-play prompt appeared
    std::optional<Aim> aimGoal_; // grade wanted from the aim attempt on screen
    double aimReadyAt_ = 0.0;    // a finger needs a moment between two taps

    // The circle hold on screen: one press and one release per attempt.
    std::optional<Aim> circleGoal_;
    bool circleFingerDown_ = false;
    Vector2 circleFingerAt_; // screen pixels
    // The left-to-right sweep on screen: one tap per attempt.
    std::optional<Aim> leftRightGoal_;
    double leftRightReadyAt_ = 0.0;
    // The pendulum on screen: one tap per attempt, none while its lock after a tap lasts.
    std::optional<Aim> pendulumGoal_;
    double pendulumReadyAt_ = 0.0;
    // The slingshot on screen: a press, a drag that steers the curve's first dot onto the aim, a release.
    std::optional<Aim> slingGoal_;
    bool slingFingerDown_ = false;
    double slingPressedAt_ = 0.0;
    Vector2 slingPressAt_, slingDrag_; // screen pixels: where the finger went down, how far it is off
    Vector2 slingLastDrag_, slingLastDot_;
    Vector2 slingSlope_{-1.0f, -1.0f}; // how far the first dot moves per pixel of drag, per axis

    // The swipe dodge on screen: one gesture per attempt, a press, moves and a release.
    double swipeSeenAt_ = -1.0;      // game time the dodge overlay appeared; -1 when not on screen
    std::optional<Dodge> swipeGoal_; // what this attempt's gesture does; kept until the attempt ends
    bool swipeFingerDown_ = false;
    bool swipeDone_ = false; // the gesture of this attempt is over
    double swipePressedAt_ = 0.0;
    int swipeMoves_ = 0;          // moves queued since the press
    Vector2 swipeFrom_, swipeTo_; // screen pixels

    // The dodge games' objects, found once for each fight scene loaded (`dodgeScene_` is the
    // lifetime of the fight controller they were found with).
    std::weak_ptr<const int> dodgeScene_;
    SceneObject* swipeCatcherObject_ = nullptr;
    InputSurface* swipeCatcher_ = nullptr;
    // The swipe's hints: the arrows and side markers of a swing from the left and from the right.
    SceneObject* swipeFromLeftHints_[2] = {nullptr, nullptr};
    SceneObject* swipeFromRightHints_[2] = {nullptr, nullptr};
    SceneObject* slowMoOverlay_ = nullptr;
    InputSurface* slowMoCatcher_ = nullptr;
    SceneObject* slowMoStick_ = nullptr;
    SceneObject* slowMoZone_ = nullptr;
    std::optional<Dodge> slowMoGoal_;  // kept until the attempt ends
    std::optional<float> slowMoLastX_; // the stick's local x one frame ago
};

} // namespace ringside
