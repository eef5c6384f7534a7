#include "fighters/FighterController.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "platform/services/AudioManager.h"
#include "platform/services/PlainPreferences.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/AutomatScript.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"
#include "support/SeenAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ringside::testing {
namespace {

// Records the chest's sounds; declared before the fight so that it outlives it.
class ChestSounds {
public:
    ChestSounds() {
        for (const char* group : {"OpenChest", "DropChest", "Fanfar", "Click"}) {
            audio_.AddGroup(group, {group, 1.0f});
        }
        AudioManager::Install(&audio_);
    }
    ~ChestSounds() { AudioManager::Install(nullptr); }
    ChestSounds(const ChestSounds&) = delete;
    ChestSounds& operator=(const ChestSounds&) = delete;

    // Game time of the first play of the group, or -1.
    double TimeOf(const std::string& group) const {
        for (const AudioManager::SoundPlay& play : audio_.Played()) {
            if (play.Group == group) {
                return play.Time;
            }
        }
        return -1.0;
    }

private:
    AudioManager audio_;
};

std::int32_t Coins() {
    return PlayerSaves::Instance->CurrentUserInfo.Coins;
}

std::int32_t Level() {
    return PlayerSaves::Instance->CurrentUserInfo.CompanyLevel;
}

// A won bonus level 4: the fight is prepared on it, then the win window opens. Frame 0 is the
// frame before the opening; the chest shows 1 s (60 frames) later.
ProgressionBridge& WinBonusLevel(FightWorld& fight) {
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 4;
    fight.Controller().CreateCharacters();
    fight.Step(30);
    ProgressionBridge::Instance->OpenVictoryWindow(true);
    return *ProgressionBridge::Instance;
}

TEST(Chest, DropsInCountsItsFixedRewardThenOffersTakeAndLaterDecline) {
    ChestSounds sounds;
    ScriptedRewardedVideos ads;
    RewardedVideos::Scope adsScope(ads);
    FightWorld fight;
    ProgressionBridge& b = WinBonusLevel(fight);

    fight.Step(59);
    EXPECT_FALSE(b.ChestWindow->IsShown());
    fight.Step(1);
    ASSERT_TRUE(b.ChestWindow->IsShown());
    const double opened = fight.GetWorld().Time();
    EXPECT_EQ(b.ChestCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(b.ChestRewardText->Text, "0");
    EXPECT_FALSE(b.TakeBonusBtn->IsShown());
    EXPECT_FALSE(b.NoThxBtnBonus->IsShown());
    EXPECT_NEAR(sounds.TimeOf("OpenChest"), opened, 1e-9);

    fight.Step(59); // 1 s after the chest: fully visible, counting starts
    EXPECT_LT(b.ChestCanvasGroup->Alpha(), 1.0f);
    fight.Step(1);
    EXPECT_EQ(b.ChestCanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(b.ChestRewardText->Text, "0");
    EXPECT_NEAR(sounds.TimeOf("DropChest") - opened, 0.2, 1e-6);
    EXPECT_NEAR(sounds.TimeOf("Fanfar") - opened, 0.5, 1e-6);

    fight.Step(30);
    const int halfWay = std::stoi(b.ChestRewardText->Text);
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 600);
    // The amount was taken when the chest opened: a level change now does not move the count's end.
    PlayerSaves::Instance->CurrentUserInfo.CompanyLevel = 8;
    fight.Step(29);
    EXPECT_FALSE(b.TakeBonusBtn->IsShown());
    fight.Step(1); // 2 s after the chest: the full amount and the take button
    EXPECT_EQ(b.ChestRewardText->Text, "600");
    EXPECT_TRUE(b.TakeBonusBtn->IsShown());
    EXPECT_FALSE(b.NoThxBtnBonus->IsShown());
    fight.Step(119);
    EXPECT_FALSE(b.NoThxBtnBonus->IsShown());
    fight.Step(1); // 4 s after the chest: the decline button
    EXPECT_TRUE(b.NoThxBtnBonus->IsShown());
    EXPECT_TRUE(b.ChestWindow->IsShown());
    EXPECT_TRUE(ads.Shown().empty());
}

SceneObject* Part(ProgressionBridge& b, const std::string& name) {
    return b.GetWorld().Find(name);
}

// The chest opens while its card comes in and its count runs, each time it is shown: the lid is shut
// until the fanfare, then swings open; the light behind it comes up and coins burst out and fade.
TEST(Chest, OpensLidLightAndCoinsWithinTheCardsTimeEveryTimeItShows) {
    ScriptedRewardedVideos ads;
    RewardedVideos::Scope adsScope(ads);
    FightWorld fight;
    ProgressionBridge& b = WinBonusLevel(fight);
    for (int shown = 0; shown < 2; ++shown) {
        fight.Step(60);
        ASSERT_TRUE(b.ChestWindow->IsShown());
        const Transform& lid = Part(b, "ChestLidHinge")->GetTransform();
        const Image& glow = *Part(b, "ChestGlow")->GetComponent<Image>();
        const SceneObject& coin = *Part(b, "Coin3");
        auto lidTurn = [&] { return lid.LocalEulerAngles().z; };
        auto coinSeen = [&] { return SeenAlpha(coin) * coin.GetComponent<Image>()->Tint.a; };
        float mostCoin = 0.0f;
        for (int frame = 1; frame <= 120; ++frame) {
            fight.Step(1);
            if (frame < 29) {
                EXPECT_EQ(lidTurn(), 0.0f) << "frame " << frame;
                EXPECT_EQ(coinSeen(), 0.0f) << "frame " << frame;
            }
            mostCoin = std::max(mostCoin, coinSeen());
        }
        // By 2 s, as the count ends: open, lit, the coins gone again.
        EXPECT_GT(lidTurn(), 30.0f);
        EXPECT_LT(lidTurn(), 90.0f);
        EXPECT_GT(glow.Tint.a * SeenAlpha(glow.Object()), 0.3f);
        EXPECT_GT(mostCoin, 0.5f);
        EXPECT_EQ(coinSeen(), 0.0f);
        EXPECT_EQ(b.ChestRewardText->Text, "600");
        // Shown again (a later bonus level): it starts shut once more.
        b.ChestWindow->SetShown(false);
        fight.Step(1);
        b.OpenVictoryWindow(true);
    }
}

TEST(Chest, EachChoicePaysOnceClosesTheChestAndAdvancesToAnOrdinaryLevel) {
    struct Press {
        int Frame; // counted from the chest's appearance
        const char* Button;
    };
    struct Case {
        const char* Name;
        bool VideoReady;
        std::vector<ShowResult> Outcomes;
        std::vector<Press> Presses;
        std::int32_t Paid;
        std::vector<std::string> Videos;
        std::int32_t SkippedCounter;
    };
    const Case cases[] = {
        {"declined", true, {}, {{240, "NoThxBtnBonus"}}, 600, {}, 1},
        {"video watched", true, {ShowResult::Finished}, {{125, "TakeBonusBtn"}}, 3000, {"rewardedVideo"}, 0},
        {"video skipped, then declined",
         true,
         {ShowResult::Skipped},
         {{125, "TakeBonusBtn"}, {240, "NoThxBtnBonus"}},
         600,
         {"rewardedVideo"},
         1},
        {"no video ready, then declined",
         false,
         {},
         {{125, "TakeBonusBtn"}, {240, "NoThxBtnBonus"}},
         600,
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScriptedRewardedVideos ads(c.VideoReady);
        ads.Outcomes.assign(c.Outcomes.begin(), c.Outcomes.end());
        RewardedVideos::Scope adsScope(ads);
        FightWorld fight;
        const std::int32_t coins = Coins();
        ProgressionBridge& b = WinBonusLevel(fight);
        fight.Step(60);
        ASSERT_TRUE(b.ChestWindow->IsShown());

        int frame = 0;
        for (const Press& press : c.Presses) {
            fight.Step(press.Frame - frame);
            frame = press.Frame;
            ASSERT_TRUE(fight.GetWorld().Find(press.Button)->IsShown()) << press.Button;
            fight.TapObject(press.Button);
            fight.Step(5); // the tap, and the video's end a frame or two later
            frame += 5;
            if (std::string(press.Button) == "TakeBonusBtn" && c.Paid != 3000) {
                EXPECT_TRUE(b.ChestWindow->IsShown()); // no reward yet: the chest stays
                EXPECT_EQ(Coins(), coins);
                // Without a ready video the wait phrase is what the player sees.
                EXPECT_EQ(SeenAlpha(b.AdNotReadyAnim->Object()) > 0.0f, !c.VideoReady);
            }
        }
        fight.Step(40);
        EXPECT_EQ(Coins() - coins, c.Paid);
        EXPECT_EQ(Level(), 5);
        EXPECT_FALSE(b.ChestWindow->IsShown());
        EXPECT_EQ(ads.Shown(), c.Videos);
        EXPECT_EQ(GameServices::Current()->Preferences->GetInt("ShowSkippedAD"), c.SkippedCounter);
        EXPECT_FALSE(fight.Controller().EnemyFighter->CurrentAutomat->AutomatParent->IsShown());

        // A second press of either button after the accepted choice does nothing.
        b.ClickedTakeChest();
        b.ClickedNothxChest();
        fight.Step(10);
        EXPECT_EQ(Coins() - coins, c.Paid);
        EXPECT_EQ(Level(), 5);
        EXPECT_EQ(ads.Shown(), c.Videos);
    }
}

} // namespace
} // namespace ringside::testing
