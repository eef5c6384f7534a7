#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/InputSurface.h"
#include "saves/PlayerSaves.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// The pendulum on its own, outside any round, with fixed zones at every level: perfect fill 0.05
// (positions [0.4, 0.6]) and good fill 0.1 ([0.3, 0.7]). Like the fight controller, its listener
// starts the next attempt from inside the report. In Calm the tap-to-play prompt lies over the
// play area, so its canvas is switched off for the finger to reach the click catcher.
struct PendulumAlone {
    FightWorld Fight;
    AimPundulumMiniGame& Pendulum = *AimPundulumMiniGame::Instance;
    std::vector<MiniGameResults> Reports;

    PendulumAlone() {
        Fight.Controller().BeforeFightCanvas->SetEnabled(false);
        Pendulum.AllDificulties.clear();
        for (int level = 0; level <= static_cast<int>(DifficultyLevels::Impossible); ++level) {
            AimPundulumMiniGame_difficulty record;
            record.Difficulty = static_cast<DifficultyLevels>(level);
            record.EaseOption = Ease::Linear;
            record.StickMaxSpeed = {1.0f, 1.0f};
            record.PerfectZoneMaxFill = {0.05f, 0.05f};
            record.GoodZoneMaxFill = {0.1f, 0.1f};
            Pendulum.AllDificulties.push_back(record);
        }
        Pendulum.OnFinished.Add([this](MiniGameResults r) {
            Reports.push_back(r);
            Pendulum.StartAction();
        });
        Pendulum.StartAction();
        Fight.Step(40);
    }
    // A tap with the stick at p: the tap is delivered before the swing's next update.
    void TapAt(float p) {
        Pendulum.CurrentStickPos = p;
        const Vector2 at = Pendulum.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
        Fight.GetWorld().GetInput().Queue(PointerAction::Press, at);
        Fight.GetWorld().GetInput().Queue(PointerAction::Release, at);
        Fight.Step();
    }
    std::string Damage(MiniGameResults grade) const {
        return std::to_string(
            PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetPlayerDamage(grade));
    }
};

TEST(AimPundulumMiniGame, TapIsGradedByTheZonesAroundTheUprightBothEndsIncluded) {
    struct Case {
        float Position;
        MiniGameResults Expected;
    };
    const Case cases[] = {
        {0.5f, MiniGameResults::Perfect}, {0.4f, MiniGameResults::Perfect}, {0.6f, MiniGameResults::Perfect},
        {0.39f, MiniGameResults::Good},   {0.3f, MiniGameResults::Good},    {0.7f, MiniGameResults::Good},
        {0.29f, MiniGameResults::Normal}, {0.0f, MiniGameResults::Normal},  {1.0f, MiniGameResults::Normal},
    };
    for (const Case& c : cases) {
        PendulumAlone alone;
        EXPECT_EQ(alone.Pendulum.PerfectZone, (Vector2{0.4f, 0.6f}));
        alone.TapAt(c.Position);
        ASSERT_EQ(alone.Reports.size(), 1u) << c.Position;
        EXPECT_EQ(alone.Reports[0], c.Expected) << c.Position;
        EXPECT_EQ(alone.Pendulum.DamageNumber->Text, alone.Damage(c.Expected)) << c.Position;
    }
}

TEST(AimPundulumMiniGame,
     TapWithinTheLockIsIgnoredEvenWithTheNextAttemptShownAndAnAcceptedTapCancelsTheNumbersReset) {
    PendulumAlone alone;
    AimPundulumMiniGame& pendulum = alone.Pendulum;
    ASSERT_NE(alone.Damage(MiniGameResults::Normal), alone.Damage(MiniGameResults::Perfect));
    ASSERT_NE(alone.Damage(MiniGameResults::Good), alone.Damage(MiniGameResults::Perfect));
    alone.TapAt(0.1f);
    ASSERT_EQ(alone.Reports, std::vector<MiniGameResults>{MiniGameResults::Normal});
    EXPECT_EQ(pendulum.DamageNumber->Text, alone.Damage(MiniGameResults::Normal));
    EXPECT_TRUE(pendulum.ClickCatcher->IsShown()) << "the next attempt is on screen";

    alone.Fight.Step(5); // 0.1 s after the tap: still locked
    alone.TapAt(0.5f);
    EXPECT_EQ(alone.Reports.size(), 1u);
    EXPECT_EQ(pendulum.DamageNumber->Text, alone.Damage(MiniGameResults::Normal));

    alone.Fight.Step(12); // 0.3 s after the first tap: this one counts
    alone.TapAt(0.35f);
    ASSERT_EQ(alone.Reports.size(), 2u);
    EXPECT_EQ(alone.Reports[1], MiniGameResults::Good);
    // The first tap's reset would have come 0.5 s after it; the accepted tap cancelled it.
    alone.Fight.Step(15);
    EXPECT_EQ(pendulum.DamageNumber->Text, alone.Damage(MiniGameResults::Good));
    alone.Fight.Step(15); // 0.5 s after the second tap
    EXPECT_EQ(pendulum.DamageNumber->Text, alone.Damage(MiniGameResults::Perfect));
}

} // namespace
} // namespace ringside::testing
