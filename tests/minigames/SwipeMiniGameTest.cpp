#include "minigames/SwipeMiniGame.h"
#include "fighters/FighterController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "presentation/WorldCameraAnimController.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// The scene's interface camera maps the 1920-pixel screen height to 10 world units.
constexpr float kPixelsPerUnit = 192.0f;

struct Report {
    std::uint64_t Frame;
    MiniGameResults Result;
};

// The swipe dodge on its own, outside any round, with the fight controller not listening. The
// tap-to-play prompt lies over the play area in Calm, so its canvas is switched off.
class SwipeFixture {
public:
    explicit SwipeFixture(std::uint64_t seed = 1) : fight(seed) {
        fight.FreezeAnimations(); // triggers stay readable: no controller consumes them
        fight.Controller().BeforeFightCanvas->SetEnabled(false);
        swipe.OnFinished.Add([this](MiniGameResults r) {
            reports.push_back({fight.GetWorld().Clock().Frame, r});
            if (closeOnReport) {
                swipe.Close(); // what the fight controller does from inside its listener
            }
        });
    }

    // Starts an attempt against a swing from `direction` and lets it fade in.
    void Start(AttackDirections direction, int settleFrames = 30) {
        fight.Controller().CurrentLastAttackDirection = direction;
        swipe.StartAction();
        fight.Step(settleFrames);
    }

    // Presses on the catcher, holds for `holdFrames` frames, and releases `travel` world units to the
    // side (positive: right). With 0 frames the press and the release arrive in the same frame.
    void Swipe(float travel, int holdFrames = 6) {
        Input& input = fight.GetWorld().GetInput();
        const Vector2 from = Catcher().ScreenCenter();
        const Vector2 to{from.x + travel * kPixelsPerUnit, from.y};
        input.Queue(PointerAction::Press, from);
        if (holdFrames > 0) {
            fight.Step();
            for (int i = 1; i < holdFrames; ++i) {
                input.Queue(PointerAction::Move, {from.x + travel * kPixelsPerUnit * static_cast<float>(i) /
                                                               static_cast<float>(holdFrames),
                                                  from.y});
                fight.Step();
            }
        }
        input.Queue(PointerAction::Release, to);
        fight.Step();
    }

    InputSurface& Catcher() { return *swipe.ClickCatcher->GetComponent<InputSurface>(); }
    bool CameraTurned(const char* trigger) {
        return WorldCameraAnimController::Instance->CameraAnim->IsTriggerSet(trigger);
    }

    FightWorld fight;
    SwipeMiniGame& swipe = *SwipeMiniGame::Instance;
    std::vector<Report> reports;
    bool closeOnReport = false;
};

SwipeMiniGame_difficulty Record(DifficultyLevels level, float maxTime, bool arrow, bool direction) {
    SwipeMiniGame_difficulty record;
    record.Difficulty = level;
    record.MaxTimeOverride = maxTime;
    record.ShowArrow = arrow;
    record.ShowDirection = direction;
    return record;
}

std::vector<std::string> DifficultyLines(const FightWorld& fight) {
    std::vector<std::string> out;
    for (const FightWorld::Line& line : fight.Lines()) {
        if (line.Text.rfind("CURRENT DODGE DIFFICULTY: ", 0) == 0) {
            out.push_back(line.Text.substr(26));
        }
    }
    return out;
}

TEST(SwipeMiniGame, SwipeAlongTheSwingIsPerfectAgainstItNormalShortOrLateNothing) {
    struct Case {
        AttackDirections Swing;
        float Travel;
        int HoldFrames;
        std::optional<MiniGameResults> Expected; // nothing reported at the release
        const char* Camera;                      // trigger fired, or null
    };
    const AttackDirections ltr = AttackDirections::LeftToRight;
    const AttackDirections rtl = AttackDirections::RightToLeft;
    const std::vector<Case> cases = {
        {ltr, 0.5f, 6, MiniGameResults::Perfect, "CameraToRight"},
        {ltr, -0.5f, 6, MiniGameResults::Normal, "CameraToLeft"},
        {rtl, -0.5f, 6, MiniGameResults::Perfect, "CameraToLeft"},
        {rtl, 0.5f, 6, MiniGameResults::Normal, "CameraToRight"},
        {ltr, 2.0f, 6, MiniGameResults::Perfect, "CameraToRight"},
        // Press and release in one frame still read two points.
        {rtl, -0.5f, 0, MiniGameResults::Perfect, "CameraToLeft"},
        // Released just inside the half-second window, then just after it.
        {ltr, 0.5f, 29, MiniGameResults::Perfect, "CameraToRight"},
        {ltr, 0.5f, 36, std::nullopt, nullptr},
        {rtl, -3.0f, 36, std::nullopt, nullptr},
        {ltr, 0.49f, 6, std::nullopt, nullptr},
        {ltr, -0.49f, 6, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "swing " << static_cast<int>(c.Swing) << ", travel " << c.Travel
                                          << ", held " << c.HoldFrames << " frames");
        SwipeFixture f;
        f.Start(c.Swing);
        f.Swipe(c.Travel, c.HoldFrames);
        if (c.Expected) {
            ASSERT_EQ(f.reports.size(), 1u);
            EXPECT_EQ(f.reports[0].Result, *c.Expected);
            EXPECT_EQ(f.reports[0].Frame, f.fight.GetWorld().Clock().Frame) << "reported at the release";
            EXPECT_FALSE(f.swipe.ClickCatcher->IsShown());
            EXPECT_TRUE(f.CameraTurned(c.Camera));
            EXPECT_FALSE(
                f.CameraTurned(std::string(c.Camera) == "CameraToLeft" ? "CameraToRight" : "CameraToLeft"));
            // A second swipe reaches nothing: the catcher is hidden.
            f.Swipe(c.Travel);
            EXPECT_EQ(f.reports.size(), 1u);
        } else {
            EXPECT_TRUE(f.reports.empty());
            EXPECT_TRUE(f.swipe.ClickCatcher->IsShown()) << "the attempt goes on";
            EXPECT_FALSE(f.CameraTurned("CameraToLeft"));
            EXPECT_FALSE(f.CameraTurned("CameraToRight"));
        }
    }
}

TEST(SwipeMiniGame, ShortReleaseLeavesTheWindowOpenAndTheTimeOutReportsNone) {
    SwipeFixture f;
    f.swipe.AllDificulties = {Record(DifficultyLevels::Normal, 2.0f, true, true)};
    f.fight.Controller().CurrentLastAttackDirection = AttackDirections::LeftToRight;
    const std::uint64_t start = f.fight.GetWorld().Clock().Frame;
    f.swipe.StartAction();
    f.fight.Step(30);
    const std::uint64_t pressFrame = f.fight.GetWorld().Clock().Frame + 1;
    f.Swipe(0.49f, 6);
    EXPECT_TRUE(f.swipe.StartSwiping) << "the press's window stays open after a short release";
    f.fight.StepUntil([&] { return !f.swipe.StartSwiping; }, 60);
    EXPECT_EQ(f.fight.GetWorld().Clock().Frame - pressFrame, 30u)
        << "the window closes 0.5 s after the press";

    // A new press opens a new window; a proper swipe would still count, but none comes.
    f.fight.StepUntil([&] { return !f.reports.empty(); }, 240);
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports[0].Result, MiniGameResults::None);
    EXPECT_EQ(f.reports[0].Frame - start, 120u) << "the record's MaxTimeOverride is the whole window";
    EXPECT_TRUE(f.swipe.ClickCatcher->IsShown()) << "a time-out hides nothing";
    f.fight.Step(300);
    EXPECT_EQ(f.reports.size(), 1u) << "one report per attempt";
}

TEST(SwipeMiniGame, EachRecordTimesOutAfterItsMaxTimeOverride) {
    for (const float maxTime : {1.0f, 2.5f, 4.0f}) {
        SwipeFixture f;
        f.swipe.AllDificulties = {Record(DifficultyLevels::Normal, maxTime, false, false)};
        const std::uint64_t start = f.fight.GetWorld().Clock().Frame;
        f.swipe.StartAction();
        EXPECT_EQ(f.swipe.MaxTime, maxTime);
        f.fight.StepUntil([&] { return !f.reports.empty(); }, 600);
        ASSERT_EQ(f.reports.size(), 1u) << maxTime;
        EXPECT_EQ(f.reports[0].Result, MiniGameResults::None);
        EXPECT_EQ(f.reports[0].Frame - start, static_cast<std::uint64_t>(maxTime * 60.0f)) << maxTime;
    }
}

TEST(SwipeMiniGame, RecordFlagsAndSwingChooseTheHints) {
    struct Case {
        bool Arrow, Direction;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        for (const AttackDirections swing : {AttackDirections::LeftToRight, AttackDirections::RightToLeft}) {
            SCOPED_TRACE(::testing::Message() << "arrow " << c.Arrow << ", direction " << c.Direction
                                              << ", swing " << static_cast<int>(swing));
            SwipeFixture f;
            f.swipe.AllDificulties = {Record(DifficultyLevels::Normal, 5.0f, c.Arrow, c.Direction)};
            f.Start(swing, 1);
            const bool fromLeft = swing == AttackDirections::LeftToRight;
            EXPECT_EQ(f.swipe.CurAttackDirection, swing);
            EXPECT_EQ(f.swipe.LeftToRightArrow->IsVisibleInScene(), c.Arrow && fromLeft);
            EXPECT_EQ(f.swipe.RightToLeftArrow->IsVisibleInScene(), c.Arrow && !fromLeft);
            EXPECT_EQ(f.swipe.DirectionLeft->IsVisibleInScene(), c.Direction && fromLeft);
            EXPECT_EQ(f.swipe.DirectionRight->IsVisibleInScene(), c.Direction && !fromLeft);
        }
    }
}

// Which way an icon of the font points, by its name; 0 for none.
int PointsTo(const std::string& icon) {
    const bool right = icon.find("right") != std::string::npos || icon.find("forward") != std::string::npos;
    const bool left = icon.find("left") != std::string::npos || icon.find("back") != std::string::npos;
    return right == left ? 0 : (right ? 1 : -1);
}

// Every hint the player sees is an arrow pointing one way, and swiping that way dodges the blow.
TEST(SwipeMiniGame, EveryShownHintPointsTheWayThatDodges) {
    for (const AttackDirections swing : {AttackDirections::LeftToRight, AttackDirections::RightToLeft}) {
        SCOPED_TRACE(static_cast<int>(swing));
        SwipeFixture f;
        f.swipe.AllDificulties = {Record(DifficultyLevels::Normal, 5.0f, true, true)};
        f.Start(swing);
        std::vector<int> ways;
        for (SceneObject* hint : {f.swipe.LeftToRightArrow, f.swipe.RightToLeftArrow, f.swipe.DirectionLeft,
                                  f.swipe.DirectionRight}) {
            if (hint->IsVisibleInScene()) {
                const Image* image = hint->GetComponent<Image>();
                ASSERT_NE(image, nullptr) << hint->Name();
                ways.push_back(PointsTo(image->Icon));
                EXPECT_NE(ways.back(), 0) << hint->Name() << ": " << image->Icon;
            }
        }
        ASSERT_EQ(ways.size(), 2u) << "an arrow and a side marker";
        EXPECT_EQ(ways[0], ways[1]);
        f.Swipe(0.6f * static_cast<float>(ways[0]));
        ASSERT_EQ(f.reports.size(), 1u);
        EXPECT_EQ(f.reports[0].Result, MiniGameResults::Perfect);
    }
}

TEST(SwipeMiniGame, DirectionIsReadAgainAtTheRelease) {
    // The enemy's animation may set the swing after the attempt started; the release grades by it.
    SwipeFixture f;
    f.Start(AttackDirections::LeftToRight);
    f.fight.Controller().CurrentLastAttackDirection = AttackDirections::RightToLeft;
    f.Swipe(-0.5f);
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports[0].Result, MiniGameResults::Perfect);
}

TEST(SwipeMiniGame, FighterFadesInAtTheSwipeAndOutAgainUnlessItIsTheLastBlow) {
    for (const bool lastHit : {false, true}) {
        SCOPED_TRACE(lastHit ? "last blow" : "not the last blow");
        SwipeFixture f;
        f.closeOnReport = true; // the fade-out delay must outlive the Close
        FighterController& player = *f.swipe.PlayerFighter;
        player.WindAlphaToZero();
        f.fight.Step(30);
        ASSERT_FLOAT_EQ(player.GetCurrentAlpha(), 0.0f);
        f.swipe.LastHit = lastHit;
        f.Start(AttackDirections::LeftToRight);
        f.Swipe(1.0f);
        ASSERT_EQ(f.reports.size(), 1u);
        f.fight.Step(33); // 0.55 s after the swipe: faded in and not yet going
        EXPECT_FLOAT_EQ(player.GetCurrentAlpha(), 1.0f);
        f.fight.Step(30); // 0.6 s delay, then a 0.3 s fade
        EXPECT_FLOAT_EQ(player.GetCurrentAlpha(), lastHit ? 1.0f : 0.0f);
        EXPECT_EQ(f.fight.Count("SwipeMiniGame Close"), 1);
    }
}

TEST(SwipeMiniGame, BagDrawsNormalOnlyBelowHardBalanceAndEachHardLevelOncePerThree) {
    SwipeFixture f;
    auto attempts = [&f](int count) {
        for (int i = 0; i < count; ++i) {
            f.swipe.StartAction();
            ASSERT_NE(f.swipe.GetDifficulty(), nullptr);
            EXPECT_EQ(f.swipe.MaxTime, f.swipe.GetDifficulty()->MaxTimeOverride);
            f.swipe.Close();
        }
    };
    attempts(7);
    // The hard-balance test is made only when the bag is refilled: two Normal draws are left.
    PlayerSaves::Instance->SetParameter(SaveEnums::CompanyLevel, 21);
    attempts(2 + 9);
    const std::vector<std::string> lines = DifficultyLines(f.fight);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9),
              std::vector<std::string>(9, "Normal"));
    const std::set<std::string> hard = {"Hard", "VeryHard", "Impossible"};
    std::set<std::vector<std::string>> orders;
    for (std::size_t bag = 0; bag < 3; ++bag) {
        const auto first = lines.begin() + 9 + 3 * static_cast<long>(bag);
        const std::vector<std::string> three(first, first + 3);
        EXPECT_EQ(std::set<std::string>(three.begin(), three.end()), hard) << "bag " << bag;
        orders.insert(three);
    }
    // The draw is random within a bag; with three bags the same order every time would be a fault.
    EXPECT_GT(orders.size(), 1u);
}

TEST(SwipeMiniGame, LevelWithoutRecordRefusesTheAttempt) {
    SwipeFixture f;
    f.swipe.AllDificulties = {Record(DifficultyLevels::Hard, 5.0f, true, true)};
    f.swipe.StartAction();
    EXPECT_EQ(f.fight.Count("SwipeMiniGame: no difficulty record for level Normal; attempt refused"), 1);
    EXPECT_FALSE(f.swipe.ClickCatcher->IsShown());
    EXPECT_FALSE(f.swipe.CurCanv->IsEnabled());
    f.fight.Step(600);
    EXPECT_TRUE(f.reports.empty()) << "no time-out of a refused attempt";
}

} // namespace
} // namespace ringside::testing
