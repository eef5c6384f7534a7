#include "support/AimFight.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/InputSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ringside::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

AimMiniGame_difficulty NormalRecord(float maxStepLength) {
    AimMiniGame_difficulty record;
    record.Difficulty = DifficultyLevels::Normal;
    record.LeftTopMax = {-240.0f, 320.0f};
    record.RightBotMax = {240.0f, -320.0f};
    record.MaxStepLength = maxStepLength;
    return record;
}

// The aim on its own, outside any round. In Calm the tap-to-play prompt lies over the play area,
// so its canvas is switched off for taps to reach the click catcher.
AimMiniGame& AimAlone(FightWorld& fight) {
    fight.Controller().BeforeFightCanvas->SetEnabled(false);
    return AimOf(fight);
}

// A pulse ends on the last frame at 0: the fall's final update. (The float pulse can round to 0
// a frame earlier.) Steps past it and returns the number of frames up to it, or -1.
int StepToPulseEnd(FightWorld& fight, const AimMiniGame& aim, int limit) {
    int lastZero = -1;
    for (int i = 1; i <= limit; ++i) {
        fight.Step();
        if (aim.CurrentAimValue == 0.0f) {
            lastZero = i;
        } else if (lastZero > 0) {
            return lastZero;
        }
    }
    return -1;
}

struct Report {
    std::uint64_t Frame;
    MiniGameResults Result;
};

// Records every report of the aim, stamped with the frame it arrived on.
std::vector<Report>& Listen(FightWorld& fight, AimMiniGame& aim, std::vector<Report>& reports) {
    aim.OnFinished.Add([&fight, &reports](MiniGameResults r) {
        reports.push_back({fight.GetWorld().Clock().Frame, r});
    });
    return reports;
}

TEST(AimMiniGame, OnePulseLastsMaxStepLengthWithItsPeakBetweenThirtyAndEightyPercent) {
    FightWorld fight;
    AimMiniGame& aim = AimOf(fight);
    aim.AllDificulties = {NormalRecord(3.0f)};
    aim.StartAction();
    const Vector3 start = aim.Aim_Parent->LocalPosition;

    std::vector<float> rises;
    int pulses = 0;
    int previousTrough = 0;
    int lastZero = -1;
    float maxMove = 0.0f;
    Vector3 last = start;
    for (int i = 1; i <= 8 * 180 + 2; ++i) {
        fight.Step();
        const float v = aim.CurrentAimValue;
        // The aim shows the pulse value: size 1..2, colour blended from normal to perfect.
        ASSERT_FLOAT_EQ(aim.Aim_Parent->LocalScale->x, 1.0f + v);
        ASSERT_EQ(aim.Aim_Image->Tint, Color::Lerp(aim.NormalColor, aim.PerfectColor, v)) << " at " << v;
        ASSERT_EQ(aim.AimText->TextColor, aim.Aim_Image->Tint);
        // It wanders inside the rectangle and never jumps: each move starts where the last ended.
        const Vector3 p = aim.Aim_Parent->LocalPosition;
        ASSERT_LE(std::abs(p.x), 240.0f + 1e-3f);
        ASSERT_LE(std::abs(p.y), 320.0f + 1e-3f);
        maxMove = std::max(maxMove, (p - last).Length());
        last = p;
        if (v == 1.0f) {
            EXPECT_EQ(aim.AimText->Text, "PERFECT");
            rises.push_back(static_cast<float>(i - previousTrough) / 60.0f);
        } else if (v == 0.0f) {
            EXPECT_EQ(aim.AimText->Text, "NOT BAD");
            lastZero = i;
        } else if (lastZero > previousTrough) {
            EXPECT_NEAR((lastZero - previousTrough) * kFrame, 3.0, kFrame + 1e-9)
                << "pulse ending at " << lastZero;
            previousTrough = lastZero;
            ++pulses;
        }
    }
    ASSERT_GE(pulses, 7);
    for (float rise : rises) {
        EXPECT_GE(rise, 0.9f - kFrame);
        EXPECT_LE(rise, 2.4f + kFrame);
    }
    // The peak moves from pulse to pulse.
    EXPECT_GT(*std::max_element(rises.begin(), rises.end()) - *std::min_element(rises.begin(), rises.end()),
              0.1f);
    // The fastest move covers the rectangle's diagonal (800) in 0.5 s.
    EXPECT_LE(maxMove, 800.0f / 30.0f + 1e-2f);
    EXPECT_GT(maxMove, 0.0f);
}

TEST(AimMiniGame, PulseCarriesOnAcrossAttemptsAndRestartsFromRedAfterClose) {
    FightWorld fight;
    AimMiniGame& aim = AimOf(fight);
    aim.AllDificulties = {NormalRecord(2.0f)};
    aim.StartAction();
    int frame = 0;
    while (aim.CurrentAimValue != 1.0f && frame < 200) {
        fight.Step();
        ++frame;
    }
    // A new attempt at the peak: the pulse still ends 2 s after it began.
    aim.StartAction();
    frame += StepToPulseEnd(fight, aim, 200);
    EXPECT_NEAR(frame * kFrame, 2.0, kFrame + 1e-9);
    EXPECT_EQ(fight.Count("AimingCatcherCoro!!!!!!!!!!!!"), 1);
    EXPECT_EQ(fight.Count("StartAction"), 2);

    // Close stops the pulse where it is; the fade-out runs.
    aim.Close();
    const float frozen = aim.CurrentAimValue;
    fight.Step(20);
    EXPECT_EQ(aim.CurrentAimValue, frozen);
    EXPECT_TRUE(aim.CurrentAimingCatcherCoro.IsEmpty());
    EXPECT_TRUE(aim.CurCanv->IsEnabled());

    // Reopened before the fade-out ends: a fresh cycle, red and at size 1 until its first update,
    // and the canvas never went off.
    aim.StartAction();
    EXPECT_EQ(fight.Count("AimingCatcherCoro!!!!!!!!!!!!"), 2);
    EXPECT_EQ(aim.AimText->TextColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(aim.Aim_Image->Tint, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(aim.Aim_Parent->LocalScale->x, 1.0f);
    fight.Step();
    EXPECT_GT(aim.CurrentAimValue, 0.0f);
    EXPECT_LT(aim.CurrentAimValue, 0.01f);
    EXPECT_TRUE(aim.CurCanv->IsEnabled());
    EXPECT_NEAR((StepToPulseEnd(fight, aim, 200) + 1) * kFrame, 2.0, kFrame + 1e-9);
}

TEST(AimMiniGame, TapGradesThePulseValueShownAtThatMoment) {
    struct Case {
        float Value;
        MiniGameResults Expected;
        const char* Label;
    };
    const Case cases[] = {
        {1.0f, MiniGameResults::Perfect, "PERFECT"}, {0.8f, MiniGameResults::Perfect, "PERFECT"},
        {0.79f, MiniGameResults::Good, "GOOD"},      {0.5f, MiniGameResults::Good, "GOOD"},
        {0.4f, MiniGameResults::Good, "GOOD"},       {0.39f, MiniGameResults::Normal, "NOT BAD"},
        {0.0f, MiniGameResults::Normal, "NOT BAD"},
    };
    for (const Case& c : cases) {
        FightWorld fight;
        AimMiniGame& aim = AimAlone(fight);
        std::vector<Report> reports;
        Listen(fight, aim, reports);
        aim.StartAction();
        fight.Step(10);
        // The tap is delivered before the next pulse update, so it grades the value set here.
        aim.CurrentAimValue = c.Value;
        aim.ChangeAimText(c.Value);
        EXPECT_EQ(aim.AimText->Text, c.Label) << c.Value;
        fight.TapObject("AimClickCatcher");
        fight.Step();
        ASSERT_EQ(reports.size(), 1u) << c.Value;
        EXPECT_EQ(reports[0].Result, c.Expected) << c.Value;
        EXPECT_EQ(fight.Count("AimingClick"), 1);
    }
}

TEST(AimMiniGame, TapAtThePeakIsPerfectThenTheAimStandsStillAndKeepsPulsing) {
    FightWorld fight;
    AimMiniGame& aim = AimAlone(fight);
    std::vector<Report> reports;
    Listen(fight, aim, reports);
    aim.StartAction();
    ASSERT_TRUE(fight.StepUntil([&] { return aim.CurrentAimValue == 1.0f; }, 300));
    fight.TapObject("AimClickCatcher");
    fight.Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Result, MiniGameResults::Perfect);
    EXPECT_FALSE(aim.ClickCatcher->IsShown());

    const Vector3 stoppedAt = aim.Aim_Parent->LocalPosition;
    const float valueAtTap = aim.CurrentAimValue;
    float pulseScale = 1.0f;
    for (int i = 0; i < 30; ++i) {
        fight.Step();
        pulseScale = std::max(pulseScale, aim.AnimTransform->LocalScale->x);
    }
    EXPECT_EQ(aim.Aim_Parent->LocalPosition, stoppedAt);
    EXPECT_LT(aim.CurrentAimValue, valueAtTap);
    // The feedback pulse reached 1.2 and came back.
    EXPECT_FLOAT_EQ(pulseScale, 1.2f);
    EXPECT_FLOAT_EQ(aim.AnimTransform->LocalScale->x, 1.0f);

    // A second tap reaches nothing: the click catcher is hidden until the next attempt.
    fight.TapObject("AimClickCatcher");
    fight.Step(60 * 25);
    EXPECT_EQ(reports.size(), 1u);
}

TEST(AimMiniGame, UntappedAttemptReportsNoneOnceAfterMaxTimeUnlessTimeIsInfinite) {
    for (const bool infinite : {false, true}) {
        FightWorld fight;
        AimMiniGame& aim = AimOf(fight);
        aim.InfiniteTime = infinite;
        std::vector<Report> reports;
        Listen(fight, aim, reports);
        const std::uint64_t started = fight.GetWorld().Clock().Frame;
        aim.StartAction();
        fight.Step(60 * 45);
        if (infinite) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].Result, MiniGameResults::None);
        EXPECT_NEAR(static_cast<double>(reports[0].Frame - started), 20.0 * 60.0, 1.0);
        // Nothing is hidden by a time-out, and the aim goes on moving and pulsing.
        EXPECT_TRUE(aim.ClickCatcher->IsShown());
        const Vector3 p = aim.Aim_Parent->LocalPosition;
        const float v = aim.CurrentAimValue;
        fight.Step(5);
        EXPECT_NE(aim.Aim_Parent->LocalPosition, p);
        EXPECT_NE(aim.CurrentAimValue, v);
    }
}

TEST(AimMiniGame, AttemptWithoutARecordForTheLevelIsRefusedWithAnError) {
    FightWorld fight;
    AimMiniGame& aim = AimOf(fight);
    std::erase_if(aim.AllDificulties,
                  [](const AimMiniGame_difficulty& r) { return r.Difficulty == DifficultyLevels::Hard; });
    fight.Controller().ChangeDifficultyLevel(static_cast<int>(DifficultyLevels::Hard));
    ASSERT_TRUE(ReachAiming(fight));
    fight.Step(60);
    EXPECT_EQ(fight.Count("AimMiniGame: no difficulty record for level Hard; attempt refused"), 1);
    EXPECT_EQ(fight.Count("StartAction"), 0);
    EXPECT_FALSE(aim.ClickCatcher->IsShown());
    EXPECT_FALSE(aim.CurCanv->IsEnabled());

    // The next attempt after choosing a level that has a record plays normally.
    fight.Controller().ChangeDifficultyLevel(static_cast<int>(DifficultyLevels::Easy));
    aim.StartAction();
    EXPECT_EQ(aim.MaxStepLength, 2.5f);
    EXPECT_TRUE(aim.ClickCatcher->IsShown());
}

TEST(AimMiniGame, EveryAttemptReadsTheRecordOfTheCurrentLevel) {
    FightWorld fight;
    AimMiniGame& aim = AimOf(fight);
    for (const AimMiniGame_difficulty& record : aim.AllDificulties) {
        fight.Controller().ChangeDifficultyLevel(static_cast<int>(record.Difficulty));
        aim.StartAction();
        EXPECT_EQ(aim.MaxStepLength, record.MaxStepLength);
        EXPECT_EQ(aim.PerfectBot, record.PerfectBot);
        EXPECT_EQ(aim.GoodBot, record.GoodBot);
        EXPECT_EQ(aim.LeftTopMax, record.LeftTopMax);
        EXPECT_EQ(aim.RightBotMax, record.RightBotMax);
    }
}

} // namespace
} // namespace ringside::testing
