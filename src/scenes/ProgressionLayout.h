#pragma once

#include "scenes/LayoutBox.h"

#include <string>
#include <vector>

namespace ringside {

// The look of the between-fights interface, read from assets/scenes/progression.json: the coin and
// level labels, the upgrade buttons, the win or lose window, the chest window and the floating
// numbers. Boxes are in the 1080 x 1920 reference layout.
struct ProgressionLayout {
    int WindowSortOrder = 2; // the window's canvas, above the pre-fight one

    // Colours shared by several parts.
    Color Text, Card, CardShadow, Dim, Gold, Green, Grey, Damage, CoinsSpent;
    Color AdFace, AdShadow, AdFaceOff, AdShadowOff;
    float ButtonFontSize = 56.0f;
    float ButtonShadowDrop = 12.0f;

    // Fight interface.
    LayoutBox EnemyIcon, PlayerHpNumbers, EnemyHpNumbers;
    Color EnemyIconColor;

    // Pre-fight interface.
    LayoutBox CoinsLabel, CoinIcon, CoinsAmount, CoinsNumbers, LevelText;

    // The upgrade buttons: one per x along the row, each a coin button and a video button in one place.
    Vector2 UpgradeSize;
    float UpgradeRowY = 330.0f;
    float HealthUpgradeX = -240.0f, PowerUpgradeX = 240.0f;
    float UpgradeShadowDrop = 14.0f;
    LayoutBox UpgradeCircle, UpgradeArrow, UpgradeName, UpgradeUnderCost, UpgradeAdName;
    float UpgradePriceFontSize = 48.0f;
    // Margins between the card's circle and its icon, and between the arrow badge and its arrow.
    float UpgradeIconInset = 14.0f, UpgradeArrowInset = 6.0f;
    Color BackNormal, BackDisabled, BackShadowNormal, BackShadowDisabled, CircleNormal, CircleDisabled;
    Color UnderCostNormal, UnderCostDisabled, TextDisabled;

    // The floating number template.
    Vector2 NumberSize;
    float NumberFontSize = 60.0f;
    // The dark plate behind a number: its colour, the width it gives each character of the number
    // and how far it reaches beyond the text on each side and above and below.
    Color NumberPlate;
    float NumberPlateCharWidth = 42.0f;
    Vector2 NumberPlatePadding;

    // The win or lose window and the chest window over it.
    Vector2 CardSize;
    Vector2 CardShadowOffset;
    LayoutBox Title, RewardTitle, Reward, RewardCoin, RewardText;
    LayoutBox ProgressBar, ProgressLevel, BonusIcon;
    Color ProgressBack;
    std::vector<float> ProgressSteps; // where each level number stands along the bar, 0..1
    LayoutBox PrimaryButton, SecondaryButton, NotReady;
    LayoutBox VideoBadge; // the play badge on the corner of each video offer
    LayoutBox ChestImage, ChestRewardText;
    // The chest drawn from parts inside ChestImage: its glow, body, band and lock, and its lid turning
    // about the hinge point (a box placed from the hinge), and the coins that burst from it.
    LayoutBox ChestGlow, ChestBody, ChestBand, ChestLock, ChestLid, ChestLidBand, ChestCoins;
    Vector2 ChestHinge;
    int ChestCoinCount = 5;
    Color ChestWood, ChestLidWood, ChestTrim;

    // Reads the file; returns the first problem as one line naming the file, the key and what was
    // expected, or an empty text.
    static std::string Load(const std::string& path, ProgressionLayout& out);
};

} // namespace ringside
