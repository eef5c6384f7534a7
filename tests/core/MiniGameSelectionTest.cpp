/*
 * Checks how the controller keeps its mini-game choice consistent: the use flags, the borders
 * shown for them, the difficulty markers and the game that starts when aiming begins. A switch
 * changes flags and borders only, and the chosen attack game is started later, on entry into
 * Aiming. Most checks therefore compare whole lists, so that a second flag or border left on is
 * noticed as well.
 */
#include "minigames/AimPundulumMiniGame.h"
#include "minigames/CircleMiniGame.h"
#include "minigames/LeftToRightMiniGame.h"
#include "minigames/ParabolaAimMiniGame.h"
#include "support/AimFight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ringside::testing {
namespace {

// Null entries read as false instead of being skipped, which keeps the result as long as the input
// and lets it be compared index by index with the flags.
std::vector<bool> Shown(const std::vector<SceneObject*>& objects) {
    std::vector<bool> shown;
    for (const SceneObject* o : objects) {
        shown.push_back(o && o->IsShown()); // a flag with no game behind it has no border
    }
    return shown;
}

TEST(MiniGameSelection, FightSceneStartsWithTheAimSelectedAndItsBorderShown) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    // The grid's attack entries in order: aim, circle, sweep, pendulum, rising bar, widening bar, slingshot.
    ASSERT_EQ(gc.AllAttackMiniGames.size(), 7u);
    EXPECT_EQ(gc.AllAttackMiniGames[0], &AimOf(fight));
    const auto* circle = dynamic_cast<CircleMiniGame*>(gc.AllAttackMiniGames[1]);
    const auto* rise = dynamic_cast<CircleMiniGame*>(gc.AllAttackMiniGames[4]);
    const auto* widen = dynamic_cast<CircleMiniGame*>(gc.AllAttackMiniGames[5]);
    // The three entries share one class and differ only in their axis locks, so the casts must
    // succeed before the locks are read: none locked for the circle, X for the rising bar, Y for
    // the widening one.
    ASSERT_TRUE(circle && rise && widen);
    EXPECT_FALSE(circle->Lock_X_Axis || circle->Lock_Y_Axis);
    EXPECT_TRUE(rise->Lock_X_Axis && !rise->Lock_Y_Axis);
    EXPECT_TRUE(!widen->Lock_X_Axis && widen->Lock_Y_Axis);
    EXPECT_NE(dynamic_cast<LeftToRightMiniGame*>(gc.AllAttackMiniGames[2]), nullptr);
    EXPECT_EQ(gc.AllAttackMiniGames[3], AimPundulumMiniGame::Instance);
    EXPECT_NE(dynamic_cast<ParabolaAimMiniGame*>(gc.AllAttackMiniGames[6]), nullptr);
    const std::vector<bool> aimOnly = {true, false, false, false, false, false, false};
    EXPECT_EQ(gc.WhichAttackMiniGameUse, aimOnly);
    EXPECT_EQ(Shown(gc.SelectedAttackMiniGamesBorders), aimOnly);
    EXPECT_EQ(Shown(gc.SelectedDifficulties), (std::vector<bool>{false, false, true, false, false, false}));
    ASSERT_TRUE(ReachAiming(fight));
    // One start for seven entries: the others stay idle because their flags are off.
    EXPECT_EQ(fight.Count("StartAction"), 1);
    EXPECT_TRUE(AimOf(fight).ClickCatcher->IsShown());
}

TEST(MiniGameSelection, SwitchLeavesExactlyOneFlagAndBorderAndIgnoresIndicesOutsideTheList) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    // The scene starts with the swipe (entry 6); flag 0 is the slow-motion overlay.
    EXPECT_EQ(Shown(gc.SelectedDodgeMiniGamesBorders),
              (std::vector<bool>{false, false, false, false, false, false, true}));
    gc.SwitchToDodgeMiniGameNUM(0);
    const std::vector<bool> dodge = {true, false, false, false, false, false, false};
    EXPECT_EQ(gc.WhichDodgeMiniGameUse, dodge);
    EXPECT_EQ(Shown(gc.SelectedDodgeMiniGamesBorders), dodge);
    EXPECT_EQ(fight.Count("SwitchToDodgeMiniGameNUM: 0"), 1);

    // The list's size is the first index past its end, 7 here, so the loop tries the nearest bad
    // index, a distant one and a negative one. None may clear the existing choice before being
    // refused.
    const int attackEntries = static_cast<int>(gc.AllAttackMiniGames.size());
    for (const int outside : {attackEntries, 99, -1}) {
        gc.SwitchToAttackMiniGameNUM(outside);
    }
    for (const int outside : {7, -1}) {
        gc.SwitchToDodgeMiniGameNUM(outside);
    }
    EXPECT_EQ(ChosenAttackEntries(gc), std::vector<int>{0});
    EXPECT_EQ(Shown(gc.SelectedAttackMiniGamesBorders), gc.WhichAttackMiniGameUse);
    EXPECT_EQ(gc.WhichDodgeMiniGameUse, dodge);
    EXPECT_EQ(Shown(gc.SelectedDodgeMiniGamesBorders), dodge);
    EXPECT_EQ(fight.Count("SwitchToAttackMiniGameNUM: no mini-game entry " + std::to_string(attackEntries)),
              1);
    // A refused index is logged with its number, which tells it apart from the successful switch
    // to 0 logged above.
    EXPECT_EQ(fight.Count("SwitchToDodgeMiniGameNUM: no mini-game entry 7"), 1);
}

TEST(MiniGameSelection, DifficultyMarkersFollowTheLevel) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    gc.ChangeDifficultyLevel(4);
    EXPECT_EQ(gc.CurrentMiniGamesDifficulty, DifficultyLevels::VeryHard);
    // The level is used directly as an index, so 4 lights the fifth marker and the one lit at the
    // start, at index 2, goes out.
    EXPECT_EQ(Shown(gc.SelectedDifficulties), (std::vector<bool>{false, false, false, false, true, false}));
    // With only four markers the level has none to show.
    gc.SelectedDifficulties.resize(4);
    // Index 4 is now one past the last marker. The level may have no marker, but the call must not
    // reach beyond the list.
    gc.ChangeDifficultyLevel(4);
    EXPECT_EQ(Shown(gc.SelectedDifficulties), (std::vector<bool>(4, false)));
}

TEST(MiniGameSelection, GridToggleTwiceRestoresItsVisibility) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    // Remembered rather than assumed, so the test holds whether the scene starts with the grid
    // open or closed.
    const bool before = gc.GridMiniGamesParent->IsShown();
    gc.OnOffMinigamesGrid();
    EXPECT_NE(gc.GridMiniGamesParent->IsShown(), before);
    gc.OnOffMinigamesGrid();
    EXPECT_EQ(gc.GridMiniGamesParent->IsShown(), before);
}

TEST(MiniGameSelection, WithNoAttackFlagSetAimingStartsNoMiniGameUntilOneIsSwitchedOn) {
    FightWorld fight;
    GameController& gc = fight.Controller();
    // The list is cut to a single false entry, so it is also shorter than the list of games. Games
    // without a flag count as not chosen.
    gc.WhichAttackMiniGameUse = {false};
    ASSERT_TRUE(ReachAiming(fight));
    fight.Step(30);
    EXPECT_EQ(fight.Count("StartAction"), 0);
    EXPECT_FALSE(AimOf(fight).ClickCatcher->IsShown());
    // A switch does not stop or start anything by itself; the next start of the list uses it.
    gc.SwitchToAttackMiniGameNUM(0);
    EXPECT_EQ(fight.Count("StartAction"), 0);
    EXPECT_TRUE(gc.SelectedAttackMiniGamesBorders[0]->IsShown());
}

} // namespace
} // namespace ringside::testing
