#include "app/AutoplayBot.h"
#include "core/HpBarController.h"
#include "fighters/FighterController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/Device.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace ringside::testing {
namespace {

// What one enemy turn (the three blows after the player's hits) did.
struct Turn {
    bool Ended = false; // the next round began, or the player fell
    int Blows = 0;      // the enemy's slow-motion marks
    int Closes = 0;     // dodge list games closed by the controller's handler
    int Vibrations = 0;
    int Dodges = 0; // blows the player's fighter dodged
    int HealthLost = 0;
    double LongestSlowedSeconds = 0.0; // the longest stretch with the fighters slowed down
    bool SpeedsAtOne = false;          // both fighters at full speed when the turn ended
};

// A fight played through the screen by the bot at `normal`: its hits leave the enemy standing, so
// the enemy strikes back, and its dodges miss (a wrong swipe or tap, or none in time), unless
// another bot plays the enemy's turn.
class DodgeFight {
public:
    explicit DodgeFight(std::uint64_t seed = 1) : fight(seed), bot(*BotSkill::Parse("normal"), seed) {}

    // Picks dodge entry `entry` through the selection grid's button, as a player would.
    void ChooseInTheGrid(int entry) {
        fight.Controller().OnOffMinigamesGrid();
        fight.TapObject("DodgeButton" + std::to_string(entry));
        fight.Step();
        fight.Controller().OnOffMinigamesGrid();
    }

    // Plays on to the next enemy turn and through it, the turn played by `dodger` (or by the bot).
    Turn PlayEnemyTurn(AutoplayBot* dodger = nullptr) {
        GameController& gc = fight.Controller();
        Turn turn;
        if (!Play(
                bot, [&] { return gc.CurrentGameState == GameState::EnemyAttack; }, 60 * 60)) {
            return turn;
        }
        const std::size_t firstLine = fight.Lines().size();
        const int vibrations = Device::Current().VibrationCount();
        const int health = gc.PlayerHP->CurrentHP;
        int slowedFrames = 0;
        turn.Ended = Play(
            dodger ? *dodger : bot,
            [&] {
                const bool slowed = gc.PlayerFighter->FighterAnimator->Speed < 1.0f ||
                                    gc.EnemyFighter->FighterAnimator->Speed < 1.0f;
                slowedFrames = slowed ? slowedFrames + 1 : 0;
                turn.LongestSlowedSeconds = std::max(turn.LongestSlowedSeconds, slowedFrames / 60.0);
                return gc.CurrentGameState != GameState::EnemyAttack;
            },
            60 * 30);
        turn.SpeedsAtOne = gc.PlayerFighter->FighterAnimator->Speed == 1.0f &&
                           gc.EnemyFighter->FighterAnimator->Speed == 1.0f;
        turn.Vibrations = Device::Current().VibrationCount() - vibrations;
        turn.HealthLost = health - gc.PlayerHP->CurrentHP;
        for (std::size_t i = firstLine; i < fight.Lines().size(); ++i) {
            turn.Blows += fight.Lines()[i].Text == "StartSlow: EnemyFighterModel" ? 1 : 0;
            turn.Closes += fight.Lines()[i].Text == "CloseCurrentDodgeMiniGame" ? 1 : 0;
            turn.Dodges += fight.Lines()[i].Text == "PlayerFighter DODGE" ? 1 : 0;
        }
        return turn;
    }

    FightWorld fight;
    AutoplayBot bot;

private:
    template <typename Predicate> bool Play(AutoplayBot& player, Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            player.BeforeFrame(fight.GetWorld());
            fight.Step();
        }
        return done();
    }
};

TEST(DodgeSelection, GridOffersButtonsOnlyForTheSwipeAndTheSlowMotionDodgeEachNamed) {
    FightWorld fight;
    World& world = fight.GetWorld();
    for (int entry = 0; entry < 7; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(world.Find("DodgeButton" + std::to_string(entry)) != nullptr, entry == 0 || entry == 6);
    }
    const std::pair<const char*, const char*> labels[] = {{"DodgeButton0", "SLOW-MO"},
                                                          {"DodgeButton6", "SWIPE"},
                                                          {"AttackButton0", "AIM"},
                                                          {"AttackButton1", "CIRCLE"},
                                                          {"AttackButton2", "SWEEP"}};
    for (const auto& [button, text] : labels) {
        ASSERT_NE(world.Find(button), nullptr) << button;
        const SceneObject* name = world.Find(std::string(button) + "Name");
        ASSERT_NE(name, nullptr) << button;
        EXPECT_EQ(name->GetComponent<TextLabel>()->Text, text) << button;
    }
    EXPECT_EQ(fight.Controller().WhichDodgeMiniGameUse,
              (std::vector<bool>{false, false, false, false, false, false, true}));
}

// Each dodge entry, then the swipe again in the next turn: every blow is settled once, the
// fighters never stay slowed, and a turn never leaves a listener behind for the next one.
TEST(DodgeSelection, EveryDodgeEntrySettlesEachBlowOnceAndTheNextTurnToo) {
    const struct {
        int Entry;
        bool Button;
        int ClosesPerBlow;
        int VibrationsPerBlow; // a missed list dodge vibrates, and so does every blow that lands
    } cases[] = {{0, true, 0, 1}, {6, true, 1, 2}, {2, false, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Entry);
        DodgeFight f;
        if (c.Button) {
            f.ChooseInTheGrid(c.Entry);
        } else {
            f.fight.Controller().SwitchToDodgeMiniGameNUM(c.Entry); // no button: only the scene can pick it
        }
        ASSERT_TRUE(f.fight.Controller().WhichDodgeMiniGameUse[static_cast<std::size_t>(c.Entry)]);
        const Turn first = f.PlayEnemyTurn();
        ASSERT_TRUE(first.Ended);
        EXPECT_EQ(first.Blows, 3);
        EXPECT_EQ(first.Closes, c.ClosesPerBlow * first.Blows);
        EXPECT_EQ(first.Vibrations, c.VibrationsPerBlow * first.Blows);
        EXPECT_LE(first.LongestSlowedSeconds, 4.5) << "no dodge attempt lasts more than 4 s";
        EXPECT_TRUE(first.SpeedsAtOne);

        f.fight.Controller().SwitchToDodgeMiniGameNUM(6);
        const Turn second = f.PlayEnemyTurn();
        ASSERT_TRUE(second.Ended);
        EXPECT_GE(second.Blows, 1);
        EXPECT_EQ(second.Closes, second.Blows) << "one swipe report runs the handler once";
        EXPECT_TRUE(second.SpeedsAtOne);
    }
}

TEST(DodgeSelection, PerfectBotDodgesAllThreeBlowsWithEitherDodgeGame) {
    for (const int entry : {0, 6}) {
        for (const std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE("entry " + std::to_string(entry) + ", seed " + std::to_string(seed));
            DodgeFight f(seed);
            f.ChooseInTheGrid(entry);
            AutoplayBot perfect(*BotSkill::Parse("perfect"), seed);
            const Turn turn = f.PlayEnemyTurn(&perfect);
            ASSERT_TRUE(turn.Ended);
            EXPECT_EQ(turn.Blows, 3);
            EXPECT_EQ(turn.Dodges, 3);
            EXPECT_EQ(turn.HealthLost, 0);
        }
    }
}

} // namespace
} // namespace ringside::testing
