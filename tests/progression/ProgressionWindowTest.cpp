#include "core/HpBarController.h"
#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/Image.h"
#include "platform/services/Localization.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// The real fight scene with a scripted video service installed before it is built.
struct Between {
    explicit Between(bool videoReady = true)
        : ads(videoReady), scope(ads), fight(std::make_unique<FightWorld>()) {}

    ScriptedRewardedVideos ads;
    RewardedVideos::Scope scope;
    std::unique_ptr<FightWorld> fight;

    ProgressionBridge& Bridge() { return *ProgressionBridge::Instance; }
    UserInfo& Info() { return PlayerSaves::Instance->CurrentUserInfo; }
    const BalanceConfig& Balance() {
        return PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
    }
    void Set(std::int32_t coins, std::int32_t level, std::int32_t health = 1, std::int32_t power = 1) {
        Info().Coins = coins;
        Info().CompanyLevel = level;
        Info().HealthLevel = health;
        Info().PowerLevel = power;
    }
    // Opens the window as the fight does and waits until its no-thanks button has appeared.
    void Decide(bool victory) {
        Bridge().OpenVictoryWindow(victory);
        fight->Step(121);
    }
    // A press and release on the button, delivered in the next frame (plus one for the video's
    // callbacks, which arrive a frame after the show).
    void Press(const std::string& button) {
        fight->TapObject(button);
        fight->Step(2);
    }
    int SkippedCounter() { return GameServices::Current()->Preferences->GetInt("ShowSkippedAD", -1); }
};

TEST(ProgressionWindow, NoThanksPaysThePlainRewardOnceAndOnlyAVictoryAdvancesTheLevel) {
    struct Case {
        bool Victory;
        std::int32_t Level;
        std::int32_t Paid;
        std::int32_t NextLevel;
    };
    for (const Case c : {Case{true, 3, 300, 4}, Case{false, 3, 75, 3}, Case{false, 1, 25, 1}}) {
        SCOPED_TRACE(::testing::Message() << (c.Victory ? "victory" : "defeat") << " on level " << c.Level);
        Between b;
        b.Set(10, c.Level);
        b.Bridge().OpenVictoryWindow(c.Victory);
        b.fight->Step(119);
        EXPECT_FALSE(b.Bridge().NoThxBtn->IsShown()); // offered only after 2 s
        b.fight->Step(2);
        ASSERT_TRUE(b.Bridge().NoThxBtn->IsShown());
        EXPECT_EQ(b.Info().CompanyLevel, c.Level); // opening the window never moves the level
        b.fight->TapObject("NoThxBtn");
        b.fight->TapObject("NoThxBtn");
        b.fight->Step(2);
        EXPECT_EQ(b.Info().Coins, 10 + c.Paid);
        EXPECT_EQ(b.Info().CompanyLevel, c.NextLevel);
        EXPECT_EQ(b.fight->Count("ClickedNoThx"), 1);
        EXPECT_EQ(b.Bridge().TotalCoinsAmount[0]->Text, std::to_string(10 + c.Paid));
        EXPECT_EQ(b.Bridge().LevelText->Text, "LEVEL " + std::to_string(c.NextLevel));
        EXPECT_EQ(b.fight->Controller().CurrentGameState, GameState::Calm);
        b.fight->Step(30);
        EXPECT_FALSE(b.Bridge().WinWindowGroupCanvas->IsEnabled());
        EXPECT_EQ(b.Bridge().FightUIGroup->Alpha(), 1.0f);
    }
}

TEST(ProgressionWindow, FinishedX5VideoPaysFiveTimesInsteadOfThePlainRewardOnce) {
    Between b;
    b.Set(0, 2);
    b.Decide(true);
    b.fight->TapObject("GetX5Button");
    b.fight->TapObject("GetX5Button");
    b.fight->Step(2);
    EXPECT_EQ(b.ads.Shown(), std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(b.Info().Coins, 1000);
    EXPECT_EQ(b.Info().CompanyLevel, 3);
    EXPECT_EQ(b.fight->Count("VideoAdCompleted: RewardedCoins"), 1);
    b.Press("NoThxBtn"); // the closed window takes no further choice
    EXPECT_EQ(b.Info().Coins, 1000);
}

TEST(ProgressionWindow, SkippedOrFailedVideoPaysNothingAndLeavesTheOffersPressable) {
    for (const ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(std::string(ToName(result)));
        Between b;
        b.Set(0, 2);
        b.ads.DefaultOutcome = result;
        b.Decide(true);
        b.Press("GetX5Button");
        EXPECT_EQ(b.Info().Coins, 0);
        EXPECT_EQ(b.Info().CompanyLevel, 2);
        EXPECT_FALSE(b.Bridge().AlreadyPressedBtn);
        EXPECT_EQ(b.fight->Count("VideoAdSkippedOrFailed: RewardedCoins"), 1);
        EXPECT_EQ(b.fight->Count("The ad did not finish due to an error."),
                  result == ShowResult::Failed ? 1 : 0);
        EXPECT_TRUE(b.Bridge().WinWindowGroupCanvas->IsEnabled());
        // Both choices are still there: another video, and then the plain reward.
        b.ads.DefaultOutcome = ShowResult::Finished;
        b.ads.Outcomes = {result};
        b.Press("GetX5Button");
        EXPECT_EQ(b.ads.Shown().size(), 2u);
        b.Press("NoThxBtn");
        EXPECT_EQ(b.Info().Coins, 200);
        EXPECT_EQ(b.Info().CompanyLevel, 3);
    }
}

TEST(ProgressionWindow, OfferWithNoVideoReadyShowsTheWaitPhraseForAWhileAndALaterPressMaySucceed) {
    Between b(false);
    b.Set(0, 1);
    b.Decide(true);
    const SceneObject& phrase = b.Bridge().AdNotReadyAnim->Object();
    EXPECT_EQ(SeenAlpha(phrase), 0.0f);
    b.Press("GetX5Button");
    EXPECT_TRUE(b.ads.Shown().empty());
    EXPECT_FALSE(b.Bridge().AlreadyPressedBtn);
    // It pops in at once, stays long enough to read and then goes away.
    EXPECT_GT(SeenAlpha(phrase), 0.0f);
    b.fight->Step(28);
    EXPECT_EQ(SeenAlpha(phrase), 1.0f);
    EXPECT_EQ(phrase.GetComponent<TextLabel>()->Text, Localization::Instance().Translate("WaitTillAdReady"));
    b.fight->Step(84); // 1.9 s after the press
    EXPECT_GT(SeenAlpha(phrase), 0.5f);
    b.fight->Step(36);
    EXPECT_EQ(SeenAlpha(phrase), 0.0f);
    // A second press while it is showing starts it again.
    b.Press("GetX5Button");
    b.fight->Step(60);
    b.Press("GetX5Button");
    b.fight->Step(100);
    EXPECT_GT(SeenAlpha(phrase), 0.5f);
    b.ads.SetReady(true);
    b.Press("GetX5Button");
    EXPECT_EQ(b.Info().Coins, 500);
}

// A whole win as the player sees it, frame by frame from the window's opening until the next fight's
// interface is back: the fight's interface (with the one before the next fight), the window's card and
// the chest's card hand over to each other, never two of them drawn at once.
TEST(ProgressionWindow, EveryScreenOfAWinGivesWayBeforeTheNextIsDrawn) {
    struct Case {
        const char* Name;
        std::int32_t Level;
        const char* Decline; // chosen once it shows
        void (ProgressionBridge::*Choose)();
    };
    for (const Case c :
         {Case{"ordinary level", 3, "NoThxBtn", &ProgressionBridge::ClickedNoThx},
          Case{"bonus level with its chest", 4, "NoThxBtnBonus", &ProgressionBridge::ClickedNothxChest}}) {
        SCOPED_TRACE(c.Name);
        Between b;
        b.Set(0, c.Level);
        b.fight->Controller().CreateCharacters();
        b.fight->TapObject("TapToPlay");
        b.fight->Step(90); // the fight has started and the pre-fight interface is gone
        World& world = b.fight->GetWorld();
        const std::vector<std::vector<const SceneObject*>> screens = {
            {&b.fight->Controller().PlayerHP->Object(), b.Bridge().EnemyIcon->Object().Parent(),
             world.Find("TapToPlay"), b.Bridge().HealthUpgrade_coins, world.Find("CoinsLabel")},
            {world.Find("WinCardShadow"), world.Find("WinCard"), world.Find("YouWinTitle")},
            {world.Find("ChestCard")},
        };
        std::vector<bool> everSeen(screens.size(), false);
        auto check = [&](int frame) {
            int drawn = 0;
            for (std::size_t i = 0; i < screens.size(); ++i) {
                bool any = false;
                for (const SceneObject* o : screens[i]) {
                    any = any || SeenAlpha(*o) > 0.0f;
                }
                drawn += any ? 1 : 0;
                everSeen[i] = everSeen[i] || any;
            }
            EXPECT_LE(drawn, 1) << "frame " << frame;
        };
        b.Bridge().OpenVictoryWindow(true);
        int frame = 0;
        for (; !world.Find(c.Decline)->IsVisibleInScene() && frame < 600; ++frame) {
            check(frame);
            b.fight->Step(1);
        }
        const bool bonus = c.Level == 4;
        if (bonus) {
            EXPECT_EQ(SeenAlpha(*world.Find("YouWinTitle")), 0.0f); // no ghost of it under the chest
            EXPECT_EQ(SeenAlpha(*world.Find("ChestCard")), 1.0f);
        } else {
            EXPECT_EQ(SeenAlpha(*world.Find("YouWinTitle")), 1.0f);
        }
        (b.Bridge().*c.Choose)();
        for (int i = 0; i < 40; ++i, ++frame) {
            check(frame);
            b.fight->Step(1);
        }
        EXPECT_EQ(SeenAlpha(*world.Find("TapToPlay")), 1.0f);
        EXPECT_EQ(SeenAlpha(*b.Bridge().HealthUpgrade_coins), 1.0f);
        EXPECT_EQ(everSeen, (std::vector<bool>{true, true, bonus}));
    }
}

TEST(ProgressionWindow, ExtraPunchRevivesTheFirstLostFightAndTheNextDefeatOffersX5) {
    Between b;
    b.Set(7, 2);
    b.Decide(false);
    EXPECT_TRUE(b.Bridge().PlusPunchBtn->IsShown());
    EXPECT_FALSE(b.Bridge().GetX5Button->IsShown());
    b.Press("PlusPunchBtn");
    EXPECT_EQ(b.fight->Count("RevivePlayer"), 1);
    EXPECT_EQ(b.fight->Controller().RoundNumber, 6666);
    EXPECT_EQ(b.fight->Controller().CurrentGameState, GameState::Countdown);
    EXPECT_EQ(b.Info().Coins, 7); // hidden without closing: no reward, no level change
    EXPECT_EQ(b.Info().CompanyLevel, 2);
    b.fight->Step(30);
    EXPECT_FALSE(b.Bridge().WinWindowGroupCanvas->IsEnabled());

    b.Decide(false); // the extra-punch fight is lost too
    EXPECT_TRUE(b.Bridge().GetX5Button->IsShown());
    EXPECT_FALSE(b.Bridge().PlusPunchBtn->IsShown());
    b.Press("GetX5Button");
    EXPECT_EQ(b.Info().Coins, 7 + 250);
    EXPECT_EQ(b.Info().CompanyLevel, 2);
    b.Decide(false); // a new fight: the extra punch is offered again
    EXPECT_TRUE(b.Bridge().PlusPunchBtn->IsShown());
}

TEST(ProgressionWindow, EveryFourthDeclineShowsTheSkippableVideoThatRewardsNothing) {
    Between b;
    b.Set(0, 1);
    for (int decline = 1; decline <= 4; ++decline) {
        b.Decide(false);
        b.Press("NoThxBtn");
        b.fight->Step(30); // the window has faded out before the next fight's opens
        EXPECT_EQ(b.SkippedCounter(), decline % 4) << "decline " << decline;
        EXPECT_EQ(b.ads.Shown().size(), decline == 4 ? 1u : 0u) << "decline " << decline;
    }
    EXPECT_EQ(b.ads.Shown(), std::vector<std::string>{"video"});
    EXPECT_EQ(b.fight->Count("VideoAdCompleted: JustSkipped"), 1);
    EXPECT_EQ(b.Info().Coins, 4 * 25);
}

// The skippable video after "No, thanks" plays while the paid window fades out; however fast it fails
// or is skipped, a second press on the fading window pays nothing and moves the campaign no further.
TEST(ProgressionWindow, SkippableVideoThatEndsAtOnceLeavesTheDeclinedWindowPaidOnce) {
    for (const ShowResult result : {ShowResult::Failed, ShowResult::Skipped}) {
        SCOPED_TRACE(std::string(ToName(result)));
        Between b;
        b.Set(0, 1);
        b.ads.DefaultOutcome = result;
        GameServices::Current()->Preferences->SetInt("ShowSkippedAD", 3); // this decline shows the video
        b.Decide(true);
        b.Press("NoThxBtn");
        ASSERT_EQ(b.ads.Shown(), std::vector<std::string>{"video"});
        EXPECT_EQ(b.fight->Count("VideoAdSkippedOrFailed: JustSkipped"), 1);
        ASSERT_TRUE(b.Bridge().WinWindowGroupCanvas->IsEnabled()); // still fading out
        b.Press("NoThxBtn");
        b.fight->Step(30);
        EXPECT_EQ(b.Info().Coins, 100);
        EXPECT_EQ(b.Info().CompanyLevel, 2);
        EXPECT_EQ(b.fight->Count("ClickedNoThx"), 1);
        EXPECT_FALSE(b.Bridge().WinWindowGroupCanvas->IsEnabled());
    }
}

TEST(ProgressionWindow, ProgressBarLabelsTheGroupOfFourAndFillsUpToTheLevelPlayed) {
    struct Case {
        std::int32_t Level;
        const char* Steps[3];
        float Fill;
        int Reached;
    };
    const Case cases[] = {
        {1, {"1", "2", "3"}, 0.21f, 1},
        {3, {"1", "2", "3"}, 0.785f, 3},
        {4, {"1", "2", "3"}, 1.0f, 3},
        {5, {"5", "6", "7"}, 0.21f, 1},
    };
    Between b;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        b.Set(0, c.Level);
        b.Bridge().OpenVictoryWindow(false);
        const TextLabel* steps[3] = {b.Bridge().ProgressLevel1, b.Bridge().ProgressLevel2,
                                     b.Bridge().ProgressLevel3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(steps[i]->Text, c.Steps[i]);
            EXPECT_EQ(steps[i]->TextColor, i < c.Reached ? b.Bridge().ProgressCompletedLevelColor
                                                         : b.Bridge().ProgressUnCompletedLevelColor);
        }
        EXPECT_FLOAT_EQ(b.Bridge().ProgressFilling->FillAmount(), c.Fill);
    }
}

TEST(ProgressionWindow, DefeatStepsThePendulumDownOnceAndAResetLevelReturnsItToNormal) {
    Between b;
    AimPundulumMiniGame& pendulum = *AimPundulumMiniGame::Instance;
    ASSERT_EQ(pendulum.AllDificulties.size(), 6u);
    struct Case {
        DifficultyLevels Before;
        std::int32_t Level;
        DifficultyLevels After;
    };
    for (const Case c : {Case{DifficultyLevels::Normal, 3, DifficultyLevels::Easy},
                         Case{DifficultyLevels::SuperEasy, 3, DifficultyLevels::SuperEasy},
                         Case{DifficultyLevels::Impossible, 5, DifficultyLevels::VeryHard},
                         Case{DifficultyLevels::Hard, 8, DifficultyLevels::Normal}}) {
        SCOPED_TRACE(std::string(ToName(c.Before)));
        b.Set(0, c.Level);
        pendulum.CurrentDifficulty = c.Before;
        b.Decide(false);
        EXPECT_EQ(pendulum.CurrentDifficulty, c.After);
        // The zones were drawn again from the record of the new level.
        const AimPundulumMiniGame_difficulty* record = pendulum.GetDifficulty();
        ASSERT_NE(record, nullptr);
        EXPECT_GE(pendulum.CurrentPerfectBorder, record->PerfectZoneMaxFill.x);
        EXPECT_LE(pendulum.CurrentPerfectBorder, record->PerfectZoneMaxFill.y);
        EXPECT_FLOAT_EQ(pendulum.PerfectZone.x, 0.5f - 2.0f * pendulum.CurrentPerfectBorder);
        b.Press("NoThxBtn");
        b.fight->Step(30);
    }
    b.Decide(true);
    EXPECT_EQ(pendulum.CurrentDifficulty, DifficultyLevels::Normal); // a victory leaves it
}

// The portrait beside the enemy's health bar is the machine's on a bonus level and the enemy's on
// the others, from the first fight of a start on.
TEST(ProgressionWindow, EnemyPortraitIsTheMachinesOnABonusLevelAndTheEnemysOtherwise) {
    AssetFile icons = AssetFile::Load("icons.json");
    const std::string enemy = icons.Text("enemyIcons.normal");
    const std::string machine = icons.Text("enemyIcons.automat");
    ASSERT_TRUE(icons.Ok()) << icons.Error();
    ASSERT_NE(enemy, machine);
    Between b;
    const Image& portrait = *b.Bridge().EnemyIcon;
    b.fight->Step(1);
    EXPECT_EQ(portrait.Icon, enemy);
    EXPECT_GT(SeenAlpha(portrait.Object()) * portrait.Tint.a, 0.0f);
    for (const auto& [level, icon] : {std::pair{4, machine}, std::pair{5, enemy}, std::pair{8, machine}}) {
        SCOPED_TRACE(level);
        b.Set(0, level);
        b.fight->Controller().CreateCharacters();
        b.fight->Step(1);
        EXPECT_EQ(portrait.Icon, icon);
        EXPECT_GT(SeenAlpha(portrait.Object()) * portrait.Tint.a, 0.0f);
    }
}

} // namespace
} // namespace ringside::testing
