#include "minigames/LeftToRightMiniGame.h"
#include "minigames/Grading.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ringside::testing {
namespace {

LeftToRightMiniGame& LeftToRightOf(FightWorld& fight) {
    return *fight.GetWorld().Find("LeftToRightMiniGame")->GetComponent<LeftToRightMiniGame>();
}

LeftToRightMiniGame_difficulty Record(Vector2 speed, Vector2 perfect, Vector2 good,
                                      Ease ease = Ease::Linear) {
    LeftToRightMiniGame_difficulty record;
    record.Difficulty = DifficultyLevels::Normal;
    record.EaseOption = ease;
    record.StickMaxSpeed = speed;
    record.PerfectZoneMaxScale = perfect;
    record.GoodZoneZoneMaxScale = good;
    return record;
}

// The sweep on its own, outside any round, with one Normal record; the Calm prompt's canvas is
// switched off so taps reach the click catcher.
struct SweepAlone {
    FightWorld Fight;
    LeftToRightMiniGame& Game = LeftToRightOf(Fight);
    std::vector<MiniGameResults> Reports;

    explicit SweepAlone(LeftToRightMiniGame_difficulty record = Record({1, 1}, {1, 1}, {2, 2}),
                        std::uint64_t seed = 1)
        : Fight(seed) {
        Fight.Controller().BeforeFightCanvas->SetEnabled(false);
        Game.AllDificulties = {record};
        Game.OnFinished.Add([this](MiniGameResults r) { Reports.push_back(r); });
    }
};

TEST(LeftToRightMiniGame, TapGradesTheStickAgainstZonesAroundTheDrawnCentreEndsIncluded) {
    SweepAlone alone;
    LeftToRightMiniGame& game = alone.Game;
    game.StartAction();
    // Centre c, perfect half width 0.07 x scale 1, good half width 0.065 x scale 2.
    const float c = game.CurrentPerfectZone.x + 0.07f;
    EXPECT_GE(c, 0.2f);
    EXPECT_LE(c, 0.8f);
    EXPECT_FLOAT_EQ(game.CurrentPerfectZone.y, c + 0.07f);
    EXPECT_FLOAT_EQ(game.CurrentGoodZone.x, c - 0.13f);
    EXPECT_FLOAT_EQ(game.CurrentGoodZone.y, c + 0.13f);
    // The pictures sit on the centre at the drawn widths.
    EXPECT_NEAR(game.PerfectZoneTransform->LocalPosition->x,
                Lerp(game.PerfectZoneTransformMaxPos.x, game.PerfectZoneTransformMaxPos.y, c), 1e-3f);
    EXPECT_EQ(game.GoodZoneTransform->LocalPosition, game.PerfectZoneTransform->LocalPosition);
    EXPECT_EQ(game.PerfectZoneTransform->LocalScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(game.GoodZoneTransform->LocalScale, (Vector3{2, 1, 1}));

    // Fixed zones for the table: perfect [0.43, 0.57], good [0.37, 0.63].
    struct Case {
        float Position;
        MiniGameResults Expected;
    };
    const Case cases[] = {
        {0.5f, MiniGameResults::Perfect},  {0.57f, MiniGameResults::Perfect},
        {0.43f, MiniGameResults::Perfect}, {0.6f, MiniGameResults::Good},
        {0.63f, MiniGameResults::Good},    {0.37f, MiniGameResults::Good},
        {0.64f, MiniGameResults::Normal},  {0.0f, MiniGameResults::Normal},
        {1.0f, MiniGameResults::Normal},
    };
    for (const Case& k : cases) {
        game.StartAction();
        game.CurrentPerfectZone = {0.43f, 0.57f};
        game.CurrentGoodZone = {0.37f, 0.63f};
        alone.Fight.Step(5);
        // The tap is delivered before the next sweep update, so it grades the position set here.
        game.CurrentStickPos = k.Position;
        const std::size_t before = alone.Reports.size();
        alone.Fight.TapObject("LeftToRightClickCatcher");
        alone.Fight.Step();
        ASSERT_EQ(alone.Reports.size(), before + 1) << k.Position;
        EXPECT_EQ(alone.Reports.back(), k.Expected) << k.Position;
        EXPECT_FALSE(game.ClickCatcher->IsShown());
    }
    // A good zone narrower than the perfect one lies inside it: the perfect test comes first.
    EXPECT_EQ(GradeByZone(0.44f, {0.43f, 0.57f}, {0.46f, 0.54f}), MiniGameResults::Perfect);
}

TEST(LeftToRightMiniGame, StickSweepsEndToEndFromARandomEndAndStopsWhereTheTapFinds) {
    int fromZero = 0;
    int fromOne = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SweepAlone alone(Record({1, 1}, {1, 1}, {2, 2}), seed);
        LeftToRightMiniGame& game = alone.Game;
        game.StartAction();
        alone.Fight.Step();
        const float first = game.CurrentStickPos;
        ASSERT_TRUE(first < 0.05f || first > 0.95f) << first;
        (first < 0.5f ? fromZero : fromOne)++;
        // The stick shows the position: local x from -travel at 0 to +travel at 1.
        EXPECT_NEAR(game.Stick->LocalPosition->x,
                    Lerp(game.StickTransformMaxPos.x, game.StickTransformMaxPos.y, game.CurrentStickPos),
                    1e-3f);
        if (seed > 1) {
            continue;
        }
        // One sweep takes StickSpeed (1 s): after it the stick is at the other end, then back.
        alone.Fight.Step(59);
        EXPECT_NEAR(game.CurrentStickPos, 1.0f - std::round(first), 1e-4f);
        alone.Fight.Step(60);
        EXPECT_NEAR(game.CurrentStickPos, std::round(first), 1e-4f);
        alone.Fight.Step(25);
        alone.Fight.TapObject("LeftToRightClickCatcher");
        alone.Fight.Step();
        const float stopped = game.CurrentStickPos;
        float pulse = 1.0f;
        for (int i = 0; i < 30; ++i) {
            alone.Fight.Step();
            pulse = std::max(pulse, game.AnimTransform->LocalScale->x);
        }
        EXPECT_EQ(game.CurrentStickPos, stopped);
        EXPECT_FLOAT_EQ(pulse, 1.2f);
        EXPECT_FLOAT_EQ(game.AnimTransform->LocalScale->x, 1.0f);
    }
    EXPECT_GT(fromZero, 0);
    EXPECT_GT(fromOne, 0);
}

TEST(LeftToRightMiniGame, EveryAttemptDrawsSpeedZonesAndCurveFromTheRecord) {
    SweepAlone alone(Record({0.5f, 2.0f}, {0.5f, 1.5f}, {1.0f, 3.0f}, Ease::InOutSine));
    LeftToRightMiniGame& game = alone.Game;
    float minSpeed = 10.0f, maxSpeed = 0.0f;
    for (int i = 0; i < 40; ++i) {
        game.StartAction();
        EXPECT_EQ(game.EaseOption, Ease::InOutSine);
        EXPECT_EQ(game.StickMaxSpeed, (Vector2{0.5f, 2.0f}));
        ASSERT_GE(game.StickSpeed, 0.5f);
        ASSERT_LE(game.StickSpeed, 2.0f);
        minSpeed = std::min(minSpeed, game.StickSpeed);
        maxSpeed = std::max(maxSpeed, game.StickSpeed);
        const float sp = game.PerfectZoneTransform->LocalScale->x;
        const float sg = game.GoodZoneTransform->LocalScale->x;
        ASSERT_GE(sp, 0.5f);
        ASSERT_LE(sp, 1.5f);
        ASSERT_GE(sg, 1.0f);
        ASSERT_LE(sg, 3.0f);
        const float c = 0.5f * (game.CurrentPerfectZone.x + game.CurrentPerfectZone.y);
        EXPECT_NEAR(game.CurrentPerfectZone.y - game.CurrentPerfectZone.x, 0.14f * sp, 1e-5f);
        EXPECT_NEAR(game.CurrentGoodZone.y - game.CurrentGoodZone.x, 0.13f * sg, 1e-5f);
        EXPECT_NEAR(0.5f * (game.CurrentGoodZone.x + game.CurrentGoodZone.y), c, 1e-5f);
    }
    EXPECT_GT(maxSpeed - minSpeed, 0.5f);
    // An eased sweep of StickSpeed: at half its time the stick is half way along.
    game.StartAction();
    alone.Fight.Step();
    const float start = std::round(game.CurrentStickPos);
    alone.Fight.Step(static_cast<int>(std::round(game.StickSpeed * 30.0f)) - 1);
    EXPECT_NEAR(game.CurrentStickPos, 0.5f, 0.05f) << start;
}

TEST(LeftToRightMiniGame, UntappedAttemptTimesOutWhileTheStickSweepsOnAndANewAttemptStartsAFreshSweep) {
    SweepAlone alone;
    LeftToRightMiniGame& game = alone.Game;
    game.StartAction();
    alone.Fight.Step(60 * 20 + 1);
    ASSERT_EQ(alone.Reports.size(), 1u);
    EXPECT_EQ(alone.Reports[0], MiniGameResults::None);
    EXPECT_TRUE(game.ClickCatcher->IsShown());
    const float p = game.CurrentStickPos;
    alone.Fight.Step(3);
    EXPECT_NE(game.CurrentStickPos, p);

    // Mid-sweep, a new attempt begins again at an end with new zones; only one sweep moves the stick.
    alone.Fight.Step(20);
    const Vector2 zone = game.CurrentPerfectZone;
    game.StartAction();
    EXPECT_NE(game.CurrentPerfectZone, zone);
    alone.Fight.Step();
    const float first = game.CurrentStickPos;
    EXPECT_TRUE(first < 0.05f || first > 0.95f) << first;
    alone.Fight.Step();
    EXPECT_NEAR(std::abs(game.CurrentStickPos - first), 1.0f / 60.0f, 1e-4f);

    // Closed mid-sweep: the stick stops and a tap reaches nothing.
    game.Close();
    const float frozen = game.CurrentStickPos;
    alone.Fight.Step(10);
    EXPECT_EQ(game.CurrentStickPos, frozen);
    alone.Fight.TapObject("LeftToRightClickCatcher");
    alone.Fight.Step(60);
    EXPECT_EQ(alone.Reports.size(), 1u);
    EXPECT_FALSE(game.CurCanv->IsEnabled());
}

TEST(LeftToRightMiniGame, AttemptWithoutARecordForTheLevelIsRefusedWithAnError) {
    SweepAlone alone;
    alone.Fight.Controller().ChangeDifficultyLevel(static_cast<int>(DifficultyLevels::VeryHard));
    alone.Game.StartAction();
    EXPECT_EQ(
        alone.Fight.Count("LeftToRightMiniGame: no difficulty record for level VeryHard; attempt refused"),
        1);
    EXPECT_EQ(alone.Fight.Count("StartAction"), 0);
    EXPECT_FALSE(alone.Game.ClickCatcher->IsShown());
    alone.Fight.Step(5);
    EXPECT_EQ(alone.Game.CurrentStickPos, 0.0f);
}

} // namespace
} // namespace ringside::testing
