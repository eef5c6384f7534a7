#include "minigames/SwipeMiniGame.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace ringside::testing {
namespace {

SwipeMiniGame_difficulty Record(bool arrow, bool direction) {
    SwipeMiniGame_difficulty record;
    record.Difficulty = DifficultyLevels::Normal;
    record.MaxTimeOverride = 3.0f;
    record.ShowArrow = arrow;
    record.ShowDirection = direction;
    return record;
}

// Runs `attempts` dodge attempts played by the bot, each closed after its report the way the fight
// controller does, and returns the reports. The swing alternates from attempt to attempt.
std::vector<MiniGameResults> PlayDodges(BotSkill skill, SwipeMiniGame_difficulty record, int attempts,
                                        std::uint64_t seed = 1) {
    FightWorld fight(seed);
    fight.Controller().BeforeFightCanvas->SetEnabled(false); // the Calm prompt would cover the catcher
    SwipeMiniGame& swipe = *SwipeMiniGame::Instance;
    swipe.AllDificulties = {record};
    std::vector<MiniGameResults> reports;
    swipe.OnFinished.Add([&](MiniGameResults r) {
        reports.push_back(r);
        swipe.Close();
    });
    AutoplayBot bot(skill, seed);
    for (int i = 0; i < attempts; ++i) {
        fight.Controller().CurrentLastAttackDirection =
            i % 2 == 0 ? AttackDirections::LeftToRight : AttackDirections::RightToLeft;
        swipe.StartAction();
        const std::size_t before = reports.size();
        EXPECT_TRUE(PlayWithBot(
            fight, bot, [&] { return reports.size() > before; }, 400))
            << "attempt " << i;
        // Between two blows the overlay fades out and the finger is lifted.
        PlayWithBot(
            fight, bot, [] { return false; }, 40);
    }
    return reports;
}

std::map<MiniGameResults, int> Tally(const std::vector<MiniGameResults>& reports) {
    std::map<MiniGameResults, int> out;
    for (const MiniGameResults r : reports) {
        ++out[r];
    }
    return out;
}

TEST(SwipeAutoplay, PerfectBotSwipesAlongTheSwingWhateverHintIsShown) {
    struct Case {
        bool Arrow, Direction;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "arrow " << c.Arrow << ", direction " << c.Direction);
        const std::vector<MiniGameResults> reports =
            PlayDodges(*BotSkill::Parse("perfect"), Record(c.Arrow, c.Direction), 4);
        EXPECT_EQ(reports, std::vector<MiniGameResults>(4, MiniGameResults::Perfect));
    }
}

TEST(SwipeAutoplay, OtherSkillsMissTheWayAPlayerWould) {
    // Normal: the wrong way or too late (the late release is ignored and the time-out reports None).
    const auto normal = Tally(PlayDodges(*BotSkill::Parse("normal"), Record(true, true), 12));
    EXPECT_EQ(normal.count(MiniGameResults::Perfect), 0u);
    EXPECT_GT(normal.at(MiniGameResults::Normal), 0);
    EXPECT_GT(normal.at(MiniGameResults::None), 0);

    const auto random = Tally(PlayDodges(*BotSkill::Parse("random"), Record(false, false), 18));
    for (const MiniGameResults r :
         {MiniGameResults::Perfect, MiniGameResults::Normal, MiniGameResults::None}) {
        EXPECT_GT(random.count(r), 0u) << static_cast<int>(r);
    }

    const auto never = Tally(PlayDodges(*BotSkill::Parse("0"), Record(true, true), 8));
    EXPECT_EQ(never.count(MiniGameResults::Perfect), 0u);
    const auto always = Tally(PlayDodges(*BotSkill::Parse("1"), Record(false, false), 8));
    EXPECT_EQ(always.at(MiniGameResults::Perfect), 8);
}

} // namespace
} // namespace ringside::testing
