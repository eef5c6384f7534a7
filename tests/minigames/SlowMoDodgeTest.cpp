#include "fighters/FighterController.h"
#include "minigames/SlowMoDodgeUI.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/InputSurface.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

namespace ringside::testing {
namespace {

// The slow-motion dodge at an enemy blow whose marks are played by hand: the slow-motion mark slows
// the fighters (with the overlay's flag selected) and starts the overlay, as the scene's binding does.
class SlowMoFixture {
public:
    explicit SlowMoFixture(std::uint64_t seed = 1)
        : fight(seed), overlay(*fight.GetWorld().Find("SlowMoDodgeUI")->GetComponent<SlowMoDodgeUI>()) {
        fight.FreezeAnimations();
        fight.Controller().BeforeFightCanvas->SetEnabled(false); // the prompt would lie over the play area
        fight.Controller().SwitchToDodgeMiniGameNUM(0);
    }

    void Start() {
        fight.Controller().FightersSlowMo();
        overlay.StartAction();
    }

    // Both fighters back at full speed: the overlay's answer has reached the fight controller.
    bool Answered() {
        const GameController& gc = fight.Controller();
        return gc.PlayerFighter->FighterAnimator->Speed == 1.0f && gc.EnemyFighter->FighterAnimator->Speed == 1.0f;
    }
    bool Dodges() { return fight.Controller().PlayerFighter->DodgeNextAttack; }
    std::uint64_t Frame() { return fight.GetWorld().Clock().Frame; }

    FightWorld fight;
    SlowMoDodgeUI& overlay;
};

TEST(SlowMoDodge, OnlyATapStrictlyInsideTheWinZoneDodges) {
    const struct {
        float Stick;
        bool Dodged;
    } cases[] = {{0.435f, false}, {0.565f, false}, {0.5f, true}, {0.44f, true}, {0.2f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stick);
        SlowMoFixture s;
        // Zone centre 0.5 and width 1: the win interval is (0.435, 0.565).
        s.overlay.ZoneCentreRange = {0.5f, 0.5f};
        s.overlay.ZoneScaleRange = {1.0f, 1.0f};
        s.Start();
        s.fight.Step(2);
        ASSERT_TRUE(s.overlay.ClickCatcher->IsShown());
        EXPECT_FLOAT_EQ(s.overlay.CurrentWinZone.x, 0.435f);
        EXPECT_FLOAT_EQ(s.overlay.CurrentWinZone.y, 0.565f);
        ASSERT_FALSE(s.Answered());
        s.overlay.CurrentStickPos = c.Stick; // where the sweep stands when the tap is handled
        s.overlay.PlayerClicked(false);
        EXPECT_EQ(s.Dodges(), c.Dodged);
        EXPECT_TRUE(s.Answered());
        EXPECT_FALSE(s.overlay.ClickCatcher->IsShown());
        s.fight.Step(31);
        EXPECT_EQ(s.overlay.CurrenCanvasGroup->Alpha(), 0.0f) << "faded out over 0.5 s";
    }
}

TEST(SlowMoDodge, WithoutATapTheFullTimeBarAnswersNoOnceAfterThreeSecondsAndAFrame) {
    SlowMoFixture s;
    s.Start();
    const std::uint64_t start = s.Frame();
    // Shown at the first update, taking taps a frame later; the time bar then runs 3 s.
    ASSERT_TRUE(s.fight.StepUntil([&] { return s.overlay.ClickCatcher->IsShown(); }, 10));
    EXPECT_EQ(s.Frame() - start, 2u);
    const std::uint64_t accepting = s.Frame();
    ASSERT_TRUE(s.fight.StepUntil([&] { return s.Answered(); }, 400));
    EXPECT_EQ(s.Frame() - accepting, 180u);
    EXPECT_FALSE(s.Dodges());
    EXPECT_FLOAT_EQ(s.overlay.CurrentFilling, 1.0f);
    // A second answer would speed the fighters up again.
    s.fight.Controller().PlayerFighter->SetSlowMoSpeed();
    s.fight.Controller().EnemyFighter->SetSlowMoSpeed();
    s.fight.Step(300);
    EXPECT_FALSE(s.Answered());
}

TEST(SlowMoDodge, ATapReachesTheOverlayOnlyOnceItsCatcherIsShown) {
    SlowMoFixture s;
    s.Start();
    const Vector2 centre = s.overlay.ClickCatcher->GetComponent<InputSurface>()->ScreenCenter();
    Input& input = s.fight.GetWorld().GetInput();
    input.Queue(PointerAction::Press, centre);
    input.Queue(PointerAction::Release, centre);
    s.fight.Step();
    EXPECT_FALSE(s.Answered()) << "the first frame's tap finds no catcher";
    ASSERT_TRUE(s.fight.StepUntil([&] { return s.overlay.ClickCatcher->IsShown(); }, 5));
    input.Queue(PointerAction::Press, centre);
    input.Queue(PointerAction::Release, centre);
    s.fight.Step();
    EXPECT_TRUE(s.Answered());
}

TEST(SlowMoDodge, TheStickCrossesTheBarAtLeastThreeTimesBeforeTheTimeBarFills) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        SlowMoFixture s(seed);
        s.Start();
        EXPECT_GE(s.overlay.StickSpeed, 0.5f);
        EXPECT_LE(s.overlay.StickSpeed, 1.0f);
        int ends = 0;
        bool atEnd = true; // a run starts at stick position 1
        float filling = 0.0f;
        const std::uint64_t start = s.Frame();
        while (!s.Answered() && s.Frame() - start < 400) {
            s.fight.Step();
            const float p = s.overlay.CurrentStickPos;
            const bool end = p <= 0.0f || p >= 1.0f;
            ends += end && !atEnd ? 1 : 0;
            atEnd = end;
            EXPECT_GE(s.overlay.CurrentFilling, filling);
            filling = s.overlay.CurrentFilling;
        }
        EXPECT_GE(ends, 3);
    }
}

} // namespace
} // namespace ringside::testing
