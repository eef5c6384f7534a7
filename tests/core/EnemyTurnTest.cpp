#include "core/HpBarController.h"
#include "fighters/FighterController.h"
#include "minigames/SwipeMiniGame.h"
#include "platform/engine/InputSurface.h"
#include "platform/services/Device.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ringside::testing {
namespace {

// The scene's interface camera maps the 1920-pixel screen height to 10 world units.
constexpr float kPixelsPerUnit = 192.0f;

enum class Dodge { RightWay, WrongWay, TooShort, NoSwipe };

// The enemy's three blows of a round, driven by hand where the enemy's attack animation would call
// the controller: FightersSlowMo at its slow-motion mark, EnemyAttacked at its hit moment. The
// dodge itself is played through the pointer on the swipe's click catcher.
class EnemyTurn {
public:
    explicit EnemyTurn(std::uint64_t seed = 1) : fight(seed) {
        fight.FreezeAnimations(); // the blows' marks are played by hand below
        // Calm: the tap-to-play prompt would lie over the play area.
        fight.Controller().BeforeFightCanvas->SetEnabled(false);
        fight.Controller().EnemyAttacksAfterAiming = 3;
        token_ = GameController::OnGameStateChanged.Add([this](GameState state) {
            states.push_back({fight.GetWorld().Clock().Frame, state});
        });
    }
    ~EnemyTurn() { GameController::OnGameStateChanged.Remove(token_); }

    // One blow: the slow-motion mark, the dodge attempt, then the hit moment a few frames after the
    // dodge report (or after the attempt's time-out). Returns the frame of the hit moment.
    std::uint64_t Blow(AttackDirections swing, Dodge dodge) {
        GameController& gc = fight.Controller();
        gc.CurrentLastAttackDirection = swing;
        gc.FightersSlowMo();
        lastHitFlags.push_back(SwipeMiniGame::Instance->LastHit);
        fight.Step(30);
        const float along = swing == AttackDirections::LeftToRight ? 1.0f : -1.0f;
        switch (dodge) {
        case Dodge::RightWay:
            Swipe(along);
            break;
        case Dodge::WrongWay:
            Swipe(-along);
            break;
        case Dodge::TooShort:
            Swipe(0.49f * along);
            break;
        case Dodge::NoSwipe:
            break;
        }
        // Closed by the controller after its report, whatever the report was.
        EXPECT_TRUE(fight.StepUntil([] { return !SwipeMiniGame::Instance->ClickCatcher->IsShown(); }, 600));
        fight.Step(5);
        gc.EnemyAttacked(0);
        return fight.GetWorld().Clock().Frame;
    }

    // Frames from `from` to the first entry into `state` after it, or nullopt.
    std::optional<std::uint64_t> FramesTo(GameState state, std::uint64_t from) const {
        for (const auto& [frame, s] : states) {
            if (s == state && frame >= from) {
                return frame - from;
            }
        }
        return std::nullopt;
    }

    HpBarController& PlayerHP() { return *fight.Controller().PlayerHP; }

    FightWorld fight;
    std::vector<std::pair<std::uint64_t, GameState>> states;
    std::vector<bool> lastHitFlags;

private:
    void Swipe(float travel) {
        Input& input = fight.GetWorld().GetInput();
        const Vector2 from =
            SwipeMiniGame::Instance->ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
        input.Queue(PointerAction::Press, from);
        fight.Step(6);
        input.Queue(PointerAction::Release, {from.x + travel * kPixelsPerUnit, from.y});
        fight.Step();
    }

    int token_ = 0;
};

TEST(EnemyTurn, ThreePerfectDodgesTakeNoDamageAndTheNextRoundStartsOneSecondAfterTheThirdBlow) {
    EnemyTurn turn;
    const int health = turn.PlayerHP().CurrentHP;
    const int vibrations = Device::Current().VibrationCount();
    turn.Blow(AttackDirections::LeftToRight, Dodge::RightWay);
    turn.Blow(AttackDirections::RightToLeft, Dodge::RightWay);
    const std::uint64_t third = turn.Blow(AttackDirections::LeftToRight, Dodge::RightWay);
    EXPECT_EQ(turn.PlayerHP().CurrentHP, health);
    EXPECT_EQ(turn.fight.Count("PlayerFighter DODGE"), 3);
    EXPECT_EQ(turn.fight.Count("SwipeMiniGame Close"), 3);
    EXPECT_EQ(Device::Current().VibrationCount(), vibrations);
    EXPECT_EQ(turn.lastHitFlags, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(turn.fight.Controller().PlayerFighter->DodgeNextAttack) << "each dodge is used by its blow";

    turn.fight.Step(61);
    EXPECT_EQ(turn.FramesTo(GameState::Countdown, third), 60u) << "NewRound 1 s after the third blow";
}

TEST(EnemyTurn, AnyOtherDodgeLetsTheBlowLand) {
    for (const Dodge dodge : {Dodge::WrongWay, Dodge::TooShort, Dodge::NoSwipe}) {
        SCOPED_TRACE(static_cast<int>(dodge));
        EnemyTurn turn;
        const int vibrations = Device::Current().VibrationCount();
        turn.Blow(AttackDirections::RightToLeft, dodge);
        const int lost = 100 - turn.PlayerHP().CurrentHP;
        // Level 1: the enemy's damage is 16 x [0.9, 1.1], truncated.
        EXPECT_GE(lost, 14);
        EXPECT_LE(lost, 17);
        EXPECT_EQ(turn.fight.Count("PlayerFighter DODGE"), 0);
        // Once for the missed dodge, once for the hurt fighter.
        EXPECT_EQ(Device::Current().VibrationCount(), vibrations + 2);
        EXPECT_EQ(turn.fight.Count("SwipeMiniGame Close"), 1);
    }
}

TEST(EnemyTurn, BlowEqualToTheRemainingHealthKillsAndDefeatFollowsOneSecondLater) {
    // A first run with the same seed tells what the blow will deal; the second sets the health to it.
    int damage = 0;
    {
        EnemyTurn probe(7);
        probe.Blow(AttackDirections::LeftToRight, Dodge::WrongWay);
        damage = 100 - probe.PlayerHP().CurrentHP;
    }
    ASSERT_GT(damage, 0);
    for (const int health : {damage, damage + 1}) {
        SCOPED_TRACE(health);
        EnemyTurn turn(7);
        turn.PlayerHP().CurrentHP = health;
        const std::uint64_t hit = turn.Blow(AttackDirections::LeftToRight, Dodge::WrongWay);
        turn.fight.Step(61);
        if (health == damage) {
            EXPECT_TRUE(turn.PlayerHP().IsDead());
            EXPECT_EQ(turn.FramesTo(GameState::Defeat, hit), 60u);
        } else {
            EXPECT_EQ(turn.PlayerHP().CurrentHP, 1);
            EXPECT_FALSE(turn.FramesTo(GameState::Defeat, hit));
        }
    }
}

} // namespace
} // namespace ringside::testing
