#pragma once

#include <optional>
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
class AutoplayBot {
public:
    explicit AutoplayBot(BotSkill skill) : skill_(skill) {}

    // Called before every frame.
    void BeforeFrame(World& world);

private:
    void Tap(World& world, const InputSurface& surface);

    BotSkill skill_;
    double promptSeenAt_ = -1.0; // game time the tap-to-play prompt appeared
};

} // namespace ringside
