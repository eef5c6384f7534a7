#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace ringside {

class World;
class InputSurface;

// How the bot grades its own attempts: always one grade, a random one, or Perfect with chance p.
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

    void PlayTapToPlay(World& world);
    void PlayAim(World& world);
    Aim ChooseAim();
    double Uniform(); // [0, 1) from the bot's own generator
    void Tap(World& world, const InputSurface& surface);

    BotSkill skill_;
    std::mt19937 random_;
    double promptSeenAt_ = -1.0; // game time the tap-to-play prompt appeared
    std::optional<Aim> aimGoal_; // grade wanted from the aim attempt on screen
    double aimReadyAt_ = 0.0;    // a finger needs a moment between two taps
};

} // namespace ringside
