/*
 * Checks buying health and power upgrades: what a press costs and raises, which button each
 * parameter shows, and which numbers and sparkles follow. Each test builds a Pause, which owns a
 * fight world and a scripted video service, sets coins and levels directly, presses through the
 * bridge and steps frames before looking at the result. Sixty steps make one second. A press tests
 * the coins at once, but the look of the panel does not follow coins set this way until a periodic
 * refresh, so tests that read it first step 300 frames.
 */
#include "core/HpBarController.h"
#include "platform/engine/ParticleDraws.h"
#include "platform/engine/RectTransform.h"
#include "platform/services/RewardedVideosScripted.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "progression/UpgradeEnDisable.h"
#include "saves/PlayerSaves.h"
#include "support/FightWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ringside::testing {
namespace {

struct Pause {
    explicit Pause(bool videoReady = true)
        : ads(videoReady), scope(ads), fight(std::make_unique<FightWorld>()) {}

    // Declaration order is construction order: the video service exists first, the scope takes it,
    // and only then is the fight built. Destruction runs backwards, so the fight is gone before
    // the service is.
    ScriptedRewardedVideos ads;
    RewardedVideos::Scope scope;
    std::unique_ptr<FightWorld> fight;

    ProgressionBridge& Bridge() { return *ProgressionBridge::Instance; }
    UserInfo& Info() { return PlayerSaves::Instance->CurrentUserInfo; }
    // Writes the fields straight into the user info, not through SetParameter. Leaving out the
    // levels puts both back to 1, where an upgrade costs 50, so a second call also undoes bought
    // levels.
    void Set(std::int32_t coins, std::int32_t health = 1, std::int32_t power = 1) {
        Info().Coins = coins;
        Info().HealthLevel = health;
        Info().PowerLevel = power;
    }
    // The floating numbers now under a parent: their visible text.
    std::vector<std::string> Numbers(Transform* parent) {
        std::vector<std::string> out;
        for (SceneObject* child : parent->Owner().Children()) {
            if (auto* n = child->GetComponent<NumbersDin>()) {
                out.push_back(n->Text_->Object().IsShown() ? n->Text_->Text : n->TextR->Text);
            }
        }
        return out;
    }
    // Which buttons of the panel are shown: "coins", "greyed coins" or "video", per parameter.
    std::string Look(SceneObject* coins, SceneObject* ad, UpgradeEnDisable* look) {
        if (ad->IsShown() == coins->IsShown()) {
            return "both or none";
        }
        if (ad->IsShown()) {
            return "video";
        }
        // Greyed and payable are the same button object; only the animator's flag tells them
        // apart.
        return look->IconAnim->GetBool("Disabled") ? "greyed coins" : "coins";
    }
    std::string HealthLook() {
        return Look(Bridge().HealthUpgrade_coins, Bridge().HealthUpgrade_ad, Bridge().HPEnDis);
    }
    std::string PowerLook() {
        return Look(Bridge().PowerUpgrade_coins, Bridge().PowerUpgrade_ad, Bridge().PowerEnDis);
    }
};

TEST(Upgrades, HealthBoughtWithCoinsChargesThePriceAndShowsBothNumbersForOneSecond) {
    Pause p;
    p.Set(60);
    // The price at level 1 is 50, so 60 coins leave 10. Health goes from 100 to 125, which is the
    // +25 that floats up, and the card moves on to level 2 with its next price of 100.
    p.Bridge().ClickedHP();
    EXPECT_EQ(p.Info().Coins, 10);
    EXPECT_EQ(p.Info().HealthLevel, 2);
    EXPECT_EQ(p.fight->Controller().PlayerHP->MaxHP, 125);
    EXPECT_EQ(p.Bridge().HealthUpgradeText->Text, "HEALTH(2)");
    EXPECT_EQ(p.Bridge().HealthUpgradeCoinsText->Text, "100");
    EXPECT_EQ(p.Bridge().TotalCoinsAmount[0]->Text, "10");
    EXPECT_EQ(p.Bridge().UpgradePS_HP->PlayCount(), 1);
    EXPECT_EQ(p.Numbers(p.Bridge().CoinsNumbersParent), std::vector<std::string>{"-50"});
    EXPECT_EQ(p.Numbers(p.Bridge().HpPlayerNumbersParent), std::vector<std::string>{"+25"});
    p.fight->Step(59);
    EXPECT_EQ(p.Numbers(p.Bridge().CoinsNumbersParent).size(), 1u);
    p.fight->Step(1);
    EXPECT_TRUE(p.Numbers(p.Bridge().CoinsNumbersParent).empty());
    EXPECT_TRUE(p.Numbers(p.Bridge().HpPlayerNumbersParent).empty());
}

TEST(Upgrades, ABoughtUpgradeSparklesOverItsCardAndThePanelThenNothing) {
    Pause p;
    p.Set(60);
    p.fight->Step(2);
    ParticleDraws draws;
    draws.Collect(p.fight->GetWorld());
    EXPECT_TRUE(draws.Interface().empty()) << "nothing before the upgrade";
    p.Bridge().ClickedHP();
    // After one frame the bursts are out but their particles are still close to where they
    // started, which the distance checks below depend on.
    p.fight->Step(1);
    draws.Collect(p.fight->GetWorld());
    EXPECT_TRUE(draws.Scene().empty()) << "drawn on the interface, not in the arena";
    const ParticleSystem& card = *p.Bridge().UpgradePS_HP;
    const ParticleSystem& panel = *p.Bridge().UpgradePS;
    ASSERT_EQ(draws.Interface().size(), static_cast<std::size_t>(card.BurstCount + panel.BurstCount) + 2)
        << "both bursts with their flashes";
    const Vector2 centre =
        p.Bridge().HealthUpgrade_coins->GetComponent<RectTransform>()->WorldRect().Center();
    int onCard = 0;
    for (const ParticleQuad& q : draws.Interface()) {
        // Colour tells the card's particles from the rest. Red and green must both match, and the
        // exact count below fails if a flash or a panel particle is taken for one of them.
        const bool cardColour = q.Tint.g == card.StartColor.g && q.Tint.r == card.StartColor.r;
        if (cardColour) {
            ++onCard;
            EXPECT_LT((Vector2{q.Centre.x, q.Centre.y} - centre).Length(), 40.0f) << "from the health card";
        }
    }
    EXPECT_EQ(onCard, card.BurstCount);
    // The sparkle of every upgrade plays over the row of cards, between the two.
    const Rect power = p.Bridge().PowerUpgrade_coins->GetComponent<RectTransform>()->WorldRect();
    const Vector2 row = (centre + power.Center()) * 0.5f;
    for (const ParticleQuad& q : draws.Interface()) {
        if (q.Tint.g == panel.StartColor.g && q.Tint.b == panel.StartColor.b) {
            EXPECT_LT((Vector2{q.Centre.x, q.Centre.y} - row).Length(), 40.0f) << "from the row of cards";
        }
    }
    p.fight->Step(60);
    draws.Collect(p.fight->GetWorld());
    EXPECT_TRUE(draws.Interface().empty());
}

TEST(Upgrades, DamageNumberBesideTheEnemyShowsOnlyTheRightTextInTheDamageColour) {
    Pause p;
    // The false argument selects the enemy's side: the number goes under the enemy's parent and
    // uses TextR.
    p.Bridge().CreateDamageNumbers(17, false);
    SceneObject& parent = p.Bridge().HpEnemyNumbersParent->Owner();
    ASSERT_EQ(parent.Children().size(), 1u);
    NumbersDin* number = parent.Children()[0]->GetComponent<NumbersDin>();
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->Text_->Object().IsShown());
    EXPECT_TRUE(number->TextR->Object().IsShown());
    EXPECT_EQ(number->TextR->Text, "17");
    EXPECT_EQ(number->TextR->TextColor, p.Bridge().GetDamage_clr);
    EXPECT_TRUE(number->CurAnimator->IsTriggerSet("ToBot"));
    // From here on number points to a destroyed object; only its parent may still be used.
    p.fight->Step(60);
    EXPECT_TRUE(parent.Children().empty());
}

TEST(Upgrades, OneUpgradeByVideoPerPauseWithoutPaying) {
    Pause p;
    p.Set(40);
    // 40 coins are under the price of 50, so the press that would otherwise buy starts a video,
    // and the variant records which upgrade it is for. The level rises a frame later and the coins
    // stay at 40.
    p.Bridge().ClickedHP();
    EXPECT_EQ(p.Bridge().CurrentAdVariant, AdVariants::UpgradeHP);
    p.fight->Step(1);
    EXPECT_EQ(p.Info().HealthLevel, 2);
    EXPECT_EQ(p.Info().Coins, 40);
    EXPECT_FALSE(p.Bridge().CanUpgradeAD);
    EXPECT_EQ(p.Numbers(p.Bridge().HpPlayerNumbersParent), std::vector<std::string>{"+25"});

    // From the next refresh on neither parameter offers a video, and presses without coins only log.
    p.fight->Step(300);
    EXPECT_EQ(p.HealthLook(), "greyed coins");
    EXPECT_EQ(p.PowerLook(), "greyed coins");
    // 40 coins meet neither the health price of 100 at level 2 nor the power price of 50, and the
    // one video is used up. So each press logs once and the number of videos shown stays at 1.
    p.Bridge().ClickedHP();
    p.Bridge().ClickedPower();
    p.fight->Step(2);
    EXPECT_EQ(p.ads.Shown().size(), 1u);
    EXPECT_EQ(p.fight->Count("NotEnoughCoins"), 2);
    EXPECT_EQ(p.Info().PowerLevel, 1);

    // Closing the window allows one more.
    p.Info().Coins = 0;
    p.Bridge().OpenVictoryWindow(false);
    p.fight->Step(121);
    p.fight->TapObject("NoThxBtn");
    p.fight->Step(2);
    EXPECT_TRUE(p.Bridge().CanUpgradeAD);
    EXPECT_EQ(p.PowerLook(), "video");
    p.fight->Step(20); // the button shows the pre-fight panel, fading back in
    p.fight->TapObject("PowerUpgrade_ad");
    p.fight->Step(2);
    EXPECT_EQ(p.Info().PowerLevel, 2);
    EXPECT_EQ(p.Info().Coins, 25);
}

TEST(Upgrades, PanelShowsExactlyOneButtonPerParameter) {
    struct Case {
        const char* Name;
        std::int32_t Coins;
        bool Ready;
        bool CanUpgradeAD;
        const char* Look;
    };
    // Both levels are 1, so the price is 50 for either parameter and 49 against 50 tests its edge.
    // Below it, a video must be both ready and still allowed to be offered.
    const Case cases[] = {
        {"49 coins, video allowed", 49, true, true, "video"},
        {"49 coins, no video ready", 49, false, true, "greyed coins"},
        {"49 coins, video used", 49, true, false, "greyed coins"},
        {"50 coins", 50, true, true, "coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Pause p(c.Ready);
        p.Set(c.Coins);
        p.Bridge().CanUpgradeAD = c.CanUpgradeAD;
        p.fight->Step(300); // the periodic refresh
        EXPECT_EQ(p.HealthLook(), c.Look);
        EXPECT_EQ(p.PowerLook(), c.Look);
    }
}

TEST(Upgrades, SkippedUpgradeVideoGivesNothingAndAGreyedButtonStillTestsTheCoins) {
    Pause p;
    p.Set(40);
    // A skipped video leaves the level and the allowance untouched, so this pause can still offer
    // another one.
    p.ads.DefaultOutcome = ShowResult::Skipped;
    p.Bridge().UpgradePowerByAD();
    p.fight->Step(1);
    EXPECT_EQ(p.Info().PowerLevel, 1);
    EXPECT_TRUE(p.Bridge().CanUpgradeAD);
    p.Set(50);
    p.Bridge().ClickedPower(); // bought even if the look still says greyed
    EXPECT_EQ(p.Info().PowerLevel, 2);
    EXPECT_EQ(p.Info().Coins, 0);
    EXPECT_EQ(p.Numbers(p.Bridge().CoinsNumbersParent), std::vector<std::string>{"-50"});
    EXPECT_TRUE(p.Numbers(p.Bridge().HpPlayerNumbersParent).empty());
}

} // namespace
} // namespace ringside::testing

namespace ringside::testing {
namespace {

// The smallest and largest scale the icon is drawn at over the next second.
std::pair<float, float> IconScales(FightWorld& fight, const UpgradeEnDisable& look) {
    // Both start outside the scales the icon takes, so the first frame replaces them. A resting
    // icon gives the same value twice, such as 0.85 and 0.85.
    float low = 10.0f;
    float high = 0.0f;
    for (int i = 0; i < 60; ++i) {
        fight.Step();
        const float s = look.IconAnim->Object().GetTransform().LocalScale->x;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    return {low, high};
}

TEST(Upgrades, IconBeatsOnAButtonThePlayerCanPayForAndRestsSmallerWhenGreyed) {
    Pause p(false);
    p.Set(40);
    p.fight->Step(300); // the periodic refresh greys both buttons
    const UpgradeEnDisable& health = *p.Bridge().HPEnDis;
    auto [low, high] = IconScales(*p.fight, health);
    EXPECT_FLOAT_EQ(low, 0.85f);
    EXPECT_FLOAT_EQ(high, 0.85f);

    p.Set(60);
    p.fight->Step(300);
    std::tie(low, high) = IconScales(*p.fight, health);
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_NEAR(high, 1.15f, 0.02f);
    // Buying the last affordable upgrade greys it again: it shrinks within 0.2 s and rests.
    p.Bridge().ClickedHP();
    // The purchase leaves 10 coins against a next price of 100. 13 frames are about 0.217 s, just
    // past the shrink, and the highest scale is checked because an icon still shrinking would read
    // above 0.85.
    p.fight->Step(13);
    std::tie(low, high) = IconScales(*p.fight, health);
    EXPECT_FLOAT_EQ(high, 0.85f);
}

} // namespace
} // namespace ringside::testing
