/*
 * Fills the layout of the between-fights interface from an asset file, one dotted key per value,
 * and gives it to the caller only if the whole file was good. The reads run straight through
 * without stopping at a bad key, and the reader's state is tested once at the end. Only the list
 * of progress steps needs checks along the way, because its length has to match what
 * BuildProgression builds.
 */
#include "scenes/ProgressionLayout.h"

#include "platform/engine/AssetFile.h"

namespace ringside {

std::string ProgressionLayout::Load(const std::string& path, ProgressionLayout& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    ProgressionLayout t;
    t.WindowSortOrder = f.Integer("windowSortOrder");

    t.Text = f.Colour("colors.text");
    t.Card = f.Colour("colors.card");
    t.CardShadow = f.Colour("colors.cardShadow");
    t.Dim = f.Colour("colors.dim");
    t.Gold = f.Colour("colors.gold");
    t.Green = f.Colour("colors.green");
    t.Grey = f.Colour("colors.grey");
    t.Damage = f.Colour("colors.damage");
    t.CoinsSpent = f.Colour("colors.coinsSpent");
    t.AdFace = f.Colour("colors.adFace");
    t.AdShadow = f.Colour("colors.adShadow");
    t.AdFaceOff = f.Colour("colors.adFaceOff");
    t.AdShadowOff = f.Colour("colors.adShadowOff");
    // Shared by the buttons that offer a video, which is why their boxes carry no font size of
    // their own.
    t.ButtonFontSize = f.PositiveNumber("button.fontSize");
    t.ButtonShadowDrop = f.Number("button.shadowDrop");

    t.EnemyIcon = LayoutBox::Read(f, "fight.enemyIcon");
    t.EnemyIconColor = f.Colour("fight.enemyIcon.color");
    // Both number boxes are built as children of the health bars' objects, so their places are
    // relative to a bar and move with it.
    t.PlayerHpNumbers = LayoutBox::Read(f, "fight.playerHpNumbers");
    t.EnemyHpNumbers = LayoutBox::Read(f, "fight.enemyHpNumbers");

    t.CoinsLabel = LayoutBox::Read(f, "beforeFight.coins");
    t.CoinIcon = LayoutBox::Read(f, "beforeFight.coinIcon");
    // The boxes read with true are the ones whose FontSize BuildProgression passes on to a text; a
    // box that gains a text of its own needs it too.
    t.CoinsAmount = LayoutBox::Read(f, "beforeFight.coinsAmount", true);
    t.CoinsNumbers = LayoutBox::Read(f, "beforeFight.coinsNumbers");
    t.LevelText = LayoutBox::Read(f, "beforeFight.level", true);

    t.UpgradeSize = f.Vec2("upgrade.size");
    t.UpgradeRowY = f.Number("upgrade.rowY");
    // The shared sparkle row is derived from these two: with -240 and 240 it is centred at 0 and
    // is 480 plus one card's width wide. Their order does not matter, as the distance is taken
    // without its sign.
    t.HealthUpgradeX = f.Number("upgrade.healthX");
    t.PowerUpgradeX = f.Number("upgrade.powerX");
    t.UpgradeShadowDrop = f.Number("upgrade.shadowDrop");
    t.UpgradeCircle = LayoutBox::Read(f, "upgrade.circle");
    t.UpgradeArrow = LayoutBox::Read(f, "upgrade.arrow");
    t.UpgradeName = LayoutBox::Read(f, "upgrade.name", true);
    t.UpgradeUnderCost = LayoutBox::Read(f, "upgrade.underCost");
    t.UpgradePriceFontSize = f.PositiveNumber("upgrade.priceFontSize");
    // Applied on all four sides, so an inset of 14 makes the icon 28 smaller than its circle in
    // each direction.
    t.UpgradeIconInset = f.Number("upgrade.iconInset");
    t.UpgradeArrowInset = f.Number("upgrade.arrowInset");
    t.UpgradeAdName = LayoutBox::Read(f, "upgrade.adName", true);
    t.BackNormal = f.Colour("upgrade.colors.back");
    t.BackDisabled = f.Colour("upgrade.colors.backDisabled");
    t.BackShadowNormal = f.Colour("upgrade.colors.backShadow");
    t.BackShadowDisabled = f.Colour("upgrade.colors.backShadowDisabled");
    t.CircleNormal = f.Colour("upgrade.colors.circle");
    t.CircleDisabled = f.Colour("upgrade.colors.circleDisabled");
    t.UnderCostNormal = f.Colour("upgrade.colors.underCost");
    t.UnderCostDisabled = f.Colour("upgrade.colors.underCostDisabled");
    t.TextDisabled = f.Colour("upgrade.colors.textDisabled");

    t.NumberSize = f.Vec2("floatingNumber.size");
    t.NumberFontSize = f.PositiveNumber("floatingNumber.fontSize");
    t.NumberPlate = f.Colour("floatingNumber.plate.color");
    t.NumberPlateCharWidth = f.PositiveNumber("floatingNumber.plate.charWidth");
    t.NumberPlatePadding = f.Vec2("floatingNumber.plate.padding");

    t.CardSize = f.Vec2("window.cardSize");
    t.CardShadowOffset = f.Vec2("window.cardShadowOffset");
    t.Title = LayoutBox::Read(f, "window.title", true);
    t.RewardTitle = LayoutBox::Read(f, "window.rewardTitle", true);
    t.Reward = LayoutBox::Read(f, "window.reward");
    t.RewardCoin = LayoutBox::Read(f, "window.rewardCoin");
    t.RewardText = LayoutBox::Read(f, "window.rewardText", true);
    t.ProgressBar = LayoutBox::Read(f, "window.progressBar");
    t.ProgressBack = f.Colour("window.progressBar.color");
    // List entries are read by index as part of the key, from window.progressSteps.0 on, and the
    // loop ends at the first entry that fails.
    for (std::size_t i = 0, n = f.Count("window.progressSteps"); i < n && f.Ok(); ++i) {
        t.ProgressSteps.push_back(f.Number("window.progressSteps." + std::to_string(i)));
    }
    // BuildProgression reads entries 0 to 2 without checking the size, so any other length must be
    // refused here. A loop cut short by a bad entry keeps that entry's error instead of being
    // reported as a wrong length.
    if (f.Ok() && t.ProgressSteps.size() != 3) {
        f.Fail("window.progressSteps", "three places along the bar, one per level before the bonus");
    }
    // One box serves all three level numbers, each shifted by its step: on a bar 600 wide, a step
    // of 0.25 moves it by -300 + 150 = -150 from the box's own centre.
    t.ProgressLevel = LayoutBox::Read(f, "window.progressLevel", true);
    t.BonusIcon = LayoutBox::Read(f, "window.bonusIcon");
    // Also places the chest window's take button, so a change here moves the offers in both
    // windows; the secondary button is shared in the same way.
    t.PrimaryButton = LayoutBox::Read(f, "window.primaryButton");
    t.SecondaryButton = LayoutBox::Read(f, "window.secondaryButton", true);
    t.NotReady = LayoutBox::Read(f, "window.notReady", true);
    t.VideoBadge = LayoutBox::Read(f, "button.videoBadge");
    t.ChestImage = LayoutBox::Read(f, "chest.image");
    t.ChestRewardText = LayoutBox::Read(f, "chest.rewardText", true);
    t.ChestGlow = LayoutBox::Read(f, "chest.glow");
    t.ChestBody = LayoutBox::Read(f, "chest.body");
    t.ChestBand = LayoutBox::Read(f, "chest.band");
    t.ChestLock = LayoutBox::Read(f, "chest.lock");
    // The lid and its band are placed from this point, so moving it carries both along.
    t.ChestHinge = f.Vec2("chest.hinge");
    t.ChestLid = LayoutBox::Read(f, "chest.lid");
    t.ChestLidBand = LayoutBox::Read(f, "chest.lidBand");
    t.ChestCoins = LayoutBox::Read(f, "chest.coins");
    // All the coins start in the one ChestCoins box; a count of 0 or less builds none.
    t.ChestCoinCount = f.Integer("chest.coinCount");
    t.ChestWood = f.Colour("chest.colors.wood");
    t.ChestLidWood = f.Colour("chest.colors.lid");
    t.ChestTrim = f.Colour("chest.colors.trim");
    if (!f.Ok()) {
        return f.Error();
    }
    // Reached only when no read failed, so on an error the caller's layout is left untouched.
    out = std::move(t);
    return {};
}

} // namespace ringside
