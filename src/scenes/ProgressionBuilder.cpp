#include "scenes/ProgressionBuilder.h"

#include "core/GameController.h"
#include "core/HpBarController.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputSurface.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/World.h"
#include "platform/services/RewardedVideos.h"
#include "progression/NumbersDin.h"
#include "progression/ProgressionBridge.h"
#include "progression/UpgradeEnDisable.h"
#include "saves/GameServices.h"
#include "scenes/FightSceneTuning.h"
#include "scenes/InterfaceParts.h"
#include "scenes/ProgressionLayout.h"

#include <cmath>
#include <functional>
#include <string>

namespace ringside {
namespace {

using namespace ui;

// Only the colour is set here. The burst is placed by its parent, which is why callers create
// separate spot objects for it.
ParticleSystem* Burst(World& world, SceneObject* parent, const std::string& name, Color color) {
    auto* ps = world.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    ps->StartColor = color;
    return ps;
}

// The green video-offer button.
ButtonLook AdButton(const ProgressionLayout& l) {
    // The face and shadow colours are the same two the bridge gets as its normal video button
    // colours, so a new button already matches the enabled state.
    return {l.AdFace, l.AdShadow, kRoundedRect, l.ButtonFontSize, l.ButtonShadowDrop};
}

// One coin upgrade button with the parts its look colours, and the video button in its place.
struct UpgradeButtons {
    // Both buttons occupy the same place in the row, so only one of them should be shown at a
    // time.
    SceneObject* Coins = nullptr;
    SceneObject* Ad = nullptr;
    TextLabel* Name = nullptr;
    TextLabel* Price = nullptr;
    UpgradeEnDisable* Look = nullptr;
    // Where the card's sparkle plays: the card's place, but a sibling of its buttons, since buying
    // switches the card to its video or greyed look and a burst under a hidden button is not seen.
    SceneObject* SparkleSpot = nullptr;
};

// The play badge on the corner of every offer that is paid by watching a video.
void VideoBadge(World& world, SceneObject* button, const ProgressionLayout& l, const InterfaceIcons& icons) {
    // The badge's name is built on the button's, so HealthUpgrade_ad gets
    // HealthUpgrade_adVideoBadge and badges stay distinguishable.
    Icon(Box(world, button->Name() + "VideoBadge", button, l.VideoBadge), icons.VideoBadge, icons.Video);
}

UpgradeButtons Upgrade(World& world, SceneObject* panel, const ProgressionLayout& l,
                       const InterfaceIcons& icons, const std::string& name, float x,
                       std::function<void()> onCoins, std::function<void()> onAd, ProgressionBridge* bridge) {
    UpgradeButtons out;
    out.Coins = Box(world, name + "Upgrade_coins", panel, {0.5f, 0.0f}, {x, l.UpgradeRowY}, l.UpgradeSize);
    SceneObject* shadow =
        Full(world, name + "BackShadow", out.Coins, 0.0f, -l.UpgradeShadowDrop, 0.0f, l.UpgradeShadowDrop);
    auto* look = out.Coins->AddComponent<UpgradeEnDisable>();
    look->BackShadow = Paint(shadow, {}, kRoundedRect);
    look->Back = Paint(Full(world, name + "Back", out.Coins), {}, kRoundedRect);
    SceneObject* circle = Box(world, name + "Circle", out.Coins, l.UpgradeCircle);
    look->BlueCircle = Paint(circle, {}, "Circle");
    const float inset = l.UpgradeIconInset;
    SceneObject* icon = Full(world, name + "Icon", circle, inset, inset, inset, inset);
    look->AllWhiteImages.push_back(Icon(icon, {}, name == "Health" ? icons.Health : icons.Power));
    look->IconAnim = icon->AddComponent<Animator>();
    look->IconAnim->LoadController(kUpgradeIconController);
    SceneObject* arrow = Box(world, name + "ArrowBack", out.Coins, l.UpgradeArrow);
    look->ArrowBack = Paint(arrow, {}, "Circle");
    const float arrowInset = l.UpgradeArrowInset;
    look->AllWhiteImages.push_back(
        Icon(Full(world, name + "Arrow", arrow, arrowInset, arrowInset, arrowInset, arrowInset), {},
             icons.UpgradeArrow));
    out.Name =
        Text(Box(world, name + "UpgradeText", out.Coins, l.UpgradeName), "", l.UpgradeName.FontSize, l.Text);
    SceneObject* underCost = Box(world, name + "UnderCost", out.Coins, l.UpgradeUnderCost);
    look->UnderCost = Paint(underCost, {}, kRoundedRect);
    out.Price = Text(Full(world, name + "UpgradeCoinsText", underCost), "", l.UpgradePriceFontSize, l.Text);
    look->AllTexts = {out.Name, out.Price};
    look->BackNormalColor = l.BackNormal;
    look->BackDisabledColor = l.BackDisabled;
    look->BackShadowNormalColor = l.BackShadowNormal;
    look->BackShadowDisabledColor = l.BackShadowDisabled;
    look->ArrowBackNormalColor = l.Green;
    look->ArrowBackDisabledColor = l.Grey;
    look->CircleNormalColor = l.CircleNormal;
    look->CircleDisabledColor = l.CircleDisabled;
    look->UnderCostNormalColor = l.UnderCostNormal;
    look->UnderCostDisabledColor = l.UnderCostDisabled;
    look->NormalColor = l.Text;
    look->DisabledColor = l.TextDisabled;
    out.Look = look;
    Clickable(out.Coins, std::move(onCoins), bridge);

    out.Ad = Box(world, name + "Upgrade_ad", panel, {0.5f, 0.0f}, {x, l.UpgradeRowY}, l.UpgradeSize);
    const ButtonImages adButton =
        RoundedButton(world, out.Ad, Term(LocalizationKeys::WatchAD_desc), AdButton(l));
    VideoBadge(world, out.Ad, l, icons);
    bridge->NormalAdBtnImages.push_back(adButton.Face);
    bridge->ShadowAdBtnImages.push_back(adButton.Shadow);
    // The video offer names the upgrade it pays for, as the coin button does.
    Text(Box(world, name + "AdUpgradeName", out.Ad, l.UpgradeAdName),
         Term(name == "Health" ? LocalizationKeys::Health_upgrade : LocalizationKeys::Power_upgrade),
         l.UpgradeAdName.FontSize, l.Text);
    Clickable(out.Ad, std::move(onAd), bridge);
    out.Ad->SetShown(false);
    out.SparkleSpot =
        Box(world, name + "SparkleSpot", panel, {0.5f, 0.0f}, {x, l.UpgradeRowY}, l.UpgradeSize);
    return out;
}

// The floating number: two texts, one of them shown, moved by its animator.
SceneObject* NumberTemplate(World& world, const ProgressionLayout& l) {
    SceneObject* root = world.CreateTemplate("DynamicNumber");
    root->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {}, l.NumberSize);
    root->AddComponent<CanvasGroup>();
    auto* number = root->AddComponent<NumbersDin>();
    number->CurAnimator = root->AddComponent<Animator>();
    number->CurAnimator->LoadController(kBarNumberController);
    // Under the texts, so it is drawn behind them; Init sizes it to the number.
    SceneObject* plate = Full(world, "Plate", root);
    Paint(plate, l.NumberPlate, kRoundedRect);
    number->Plate = plate->GetComponent<RectTransform>();
    number->PlateCharWidth = l.NumberPlateCharWidth;
    number->PlatePadding = l.NumberPlatePadding;
    number->Text_ = Text(Full(world, "Text_", root), "", l.NumberFontSize, l.Text, TextAlignment::Left);
    number->TextR = Text(Full(world, "TextR", root), "", l.NumberFontSize, l.Text, TextAlignment::Right);
    return root;
}

// The chest: a glow behind it, its wooden body with a gold band and lock, the lid on its hinge and
// the coins inside; its animator opens it (lid, light, coins) when the chest window shows it.
Animator* Chest(World& world, SceneObject* card, const ProgressionLayout& l, const InterfaceIcons& icons) {
    SceneObject* chest = Box(world, "ChestImage", card, l.ChestImage);
    Paint(Box(world, "ChestGlow", chest, l.ChestGlow), WithAlpha(l.Gold, 0.0f), kCircle);
    SceneObject* coins = Full(world, "ChestCoins", chest);
    for (int i = 1; i <= l.ChestCoinCount; ++i) {
        Icon(Box(world, "Coin" + std::to_string(i), coins, l.ChestCoins), WithAlpha(l.Gold, 0.0f),
             icons.Coin);
    }
    Paint(Box(world, "ChestBody", chest, l.ChestBody), l.ChestWood, kRoundedRect);
    Paint(Box(world, "ChestBand", chest, l.ChestBand), l.ChestTrim);
    Paint(Box(world, "ChestLock", chest, l.ChestLock), l.ChestTrim, kRoundedRect);
    // A pivot of no size: the lid turns about it.
    SceneObject* hinge = Box(world, "ChestLidHinge", chest, {0.5f, 0.5f}, l.ChestHinge, {0.0f, 0.0f});
    Paint(Box(world, "ChestLid", hinge, l.ChestLid), l.ChestLidWood, kRoundedRect);
    Paint(Box(world, "ChestLidBand", hinge, l.ChestLidBand), l.ChestTrim);
    auto* animator = chest->AddComponent<Animator>();
    animator->LoadController(kChestController);
    return animator;
}

} // namespace

ProgressionBridge* BuildProgression(World& world, GameController& gc, SceneObject& fightUi,
                                    SceneObject& beforeFightUi, const ProgressionLayout& l,
                                    const InterfaceIcons& icons) {
    auto* bridge = world.CreateObject("ProgressionBridge")->AddComponent<ProgressionBridge>();
    ProgressionBridge* b = bridge;
    b->PlayerHP = gc.PlayerHP;
    b->EnemyHP = gc.EnemyHP;
    b->FightUIGroup = gc.FightUICanvasGroup;
    if (GameServices* services = GameServices::Current()) {
        b->gameId = RewardedVideos::ConfiguredGameId(services->Config);
    } else {
        b->gameId = RewardedVideos::ConfiguredGameId(nullptr);
    }
    b->AddParameters_clr = l.Green;
    b->GetDamage_clr = l.Damage;
    b->CoinsWithdraw_clr = l.CoinsSpent;
    b->ButtonAdNormalColor = l.AdFace;
    b->ButtonAdNormalColorDarker = l.AdShadow;
    b->ButtonAdDisabledColor = l.AdFaceOff;
    b->ButtonAdDisabledColorDarker = l.AdShadowOff;
    b->ProgressCompletedLevelColor = l.Gold;
    b->ProgressUnCompletedLevelColor = l.Grey;
    b->DynamicNumberPrefab = NumberTemplate(world, l);

    // Fight interface: the enemy icon and where damage numbers appear.
    b->EnemyIcon = Paint(Box(world, "EnemyIcon", &fightUi, l.EnemyIcon), l.EnemyIconColor, "");
    // Its icon is picked when each fight is prepared: the enemy's, or the machine's on a bonus level.
    // The bars' numbers start on the bar (below it lies the coin label between fights).
    b->HpPlayerNumbersParent =
        &Box(world, "HpPlayerNumbers", &gc.PlayerHP->Object(), l.PlayerHpNumbers)->GetTransform();
    b->HpEnemyNumbersParent =
        &Box(world, "HpEnemyNumbers", &gc.EnemyHP->Object(), l.EnemyHpNumbers)->GetTransform();

    // Pre-fight interface: coins, level, the upgrade panel.
    SceneObject* coins = Box(world, "CoinsLabel", &beforeFightUi, l.CoinsLabel);
    Icon(Box(world, "CoinIcon", coins, l.CoinIcon), l.Gold, icons.Coin);
    b->TotalCoinsAmount.push_back(
        Text(Box(world, "TotalCoinsAmount", coins, l.CoinsAmount), "0", l.CoinsAmount.FontSize, l.Gold));
    b->CoinsNumbersParent = &Box(world, "CoinsNumbers", coins, l.CoinsNumbers)->GetTransform();
    b->LevelText =
        Text(Box(world, "LevelText", &beforeFightUi, l.LevelText), "", l.LevelText.FontSize, l.Text);
    SceneObject* panel = Full(world, "UpgradePanel", &beforeFightUi);
    UpgradeButtons health = Upgrade(
        world, panel, l, icons, "Health", l.HealthUpgradeX, [b] { b->ClickedHP(); },
        [b] { b->UpgradeHPByAD(); }, b);
    UpgradeButtons power = Upgrade(
        world, panel, l, icons, "Power", l.PowerUpgradeX, [b] { b->ClickedPower(); },
        [b] { b->UpgradePowerByAD(); }, b);
    b->HealthUpgrade_coins = health.Coins;
    b->HealthUpgrade_ad = health.Ad;
    b->HealthUpgradeText = health.Name;
    b->HealthUpgradeCoinsText = health.Price;
    b->HPEnDis = health.Look;
    b->PowerUpgrade_coins = power.Coins;
    b->PowerUpgrade_ad = power.Ad;
    b->PowerUpgradeText = power.Name;
    b->PowerUpgradeCoinsText = power.Price;
    b->PowerEnDis = power.Look;
    // Every upgrade's sparkle plays over the row of both cards, not at the full-screen panel's centre.
    SceneObject* row = Box(world, "UpgradeRowSpot", panel, {0.5f, 0.0f},
                           {0.5f * (l.HealthUpgradeX + l.PowerUpgradeX), l.UpgradeRowY},
                           {std::abs(l.PowerUpgradeX - l.HealthUpgradeX) + l.UpgradeSize.x, l.UpgradeSize.y});
    b->UpgradePS = Burst(world, row, "UpgradePS", l.Text);
    b->UpgradePS_HP = Burst(world, health.SparkleSpot, "UpgradePS_HP", l.Green);
    b->UpgradePS_Power = Burst(world, power.SparkleSpot, "UpgradePS_Power", l.Gold);

    // The win or lose window: a rounded card with the reward, the progress bar and the offers.
    SceneObject* windowRoot = Full(world, "WinWindow", nullptr);
    b->WinWindowGroupCanvas = windowRoot->AddComponent<Canvas>();
    b->WinWindowGroupCanvas->SortOrder = l.WindowSortOrder;
    b->WinWindowGroup = windowRoot->AddComponent<CanvasGroup>();
    b->WinWindowGroup->SetAlpha(0.0f);
    Paint(Full(world, "WinWindowDim", windowRoot), l.Dim, "");
    // The card and its shadow fade together, over the dimming.
    SceneObject* cardLayer = Full(world, "WinCardLayer", windowRoot);
    b->WinCardGroup = cardLayer->AddComponent<CanvasGroup>();
    Paint(Centered(world, "WinCardShadow", cardLayer, l.CardShadowOffset, l.CardSize), l.CardShadow,
          kRoundedRect);
    SceneObject* card = Centered(world, "WinCard", cardLayer, {0.0f, 0.0f}, l.CardSize);
    Paint(card, l.Card, kRoundedRect);

    SceneObject* youWin = Box(world, "YouWinTitle", card, l.Title);
    Text(youWin, Term(LocalizationKeys::YouWin_window), l.Title.FontSize, l.Gold);
    SceneObject* youLose = Box(world, "YouLooseTitle", card, l.Title);
    Text(youLose, Term(LocalizationKeys::YouLoose_window), l.Title.FontSize, l.Damage);
    b->VictoryObjects.push_back(youWin);
    b->LoseObjects.push_back(youLose);

    Text(Box(world, "RewardTitle", card, l.RewardTitle), Term(LocalizationKeys::Reward_window),
         l.RewardTitle.FontSize, l.Grey);
    SceneObject* reward = Box(world, "Reward", card, l.Reward);
    Icon(Box(world, "RewardCoin", reward, l.RewardCoin), l.Gold, icons.Coin);
    b->RewardText = Text(Box(world, "RewardText", reward, l.RewardText), "0", l.RewardText.FontSize, l.Gold);

    // Progress towards the next bonus level: three level steps along a filling bar.
    SceneObject* bar = Box(world, "ProgressBar", card, l.ProgressBar);
    Paint(bar, l.ProgressBack, kRoundedRect);
    b->ProgressFilling = Paint(Full(world, "ProgressFilling", bar), l.Gold, kRoundedRect);
    b->ProgressFilling->Method = FillMethod::Horizontal;
    b->ProgressFilling->Origin = FillOrigin::Left;
    b->ProgressFilling->SetFillAmount(0.0f);
    // Each number stands over its place along the bar, measured from the bar's left end.
    const float barWidth = l.ProgressBar.Size.x;
    TextLabel* levels[3];
    for (int i = 0; i < 3; ++i) {
        LayoutBox step = l.ProgressLevel;
        step.Center.x += -0.5f * barWidth + l.ProgressSteps[static_cast<std::size_t>(i)] * barWidth;
        levels[i] = Text(Box(world, "ProgressLevel" + std::to_string(i + 1), card, step),
                         std::to_string(i + 1), step.FontSize, l.Grey);
    }
    b->ProgressLevel1 = levels[0];
    b->ProgressLevel2 = levels[1];
    b->ProgressLevel3 = levels[2];
    Icon(Box(world, "ProgressBonusIcon", card, l.BonusIcon), l.Gold, icons.Bonus);

    // The one primary button: x5 after a victory, the extra punch after a first defeat.
    auto offer = [&](const std::string& name, LocalizationKeys term, std::function<void()> onClick) {
        SceneObject* button = Box(world, name, card, l.PrimaryButton);
        const ButtonImages images = RoundedButton(world, button, Term(term), AdButton(l));
        VideoBadge(world, button, l, icons);
        b->NormalAdBtnImages.push_back(images.Face);
        b->ShadowAdBtnImages.push_back(images.Shadow);
        Clickable(button, std::move(onClick), b);
        return button;
    };
    b->GetX5Button = offer("GetX5Button", LocalizationKeys::Getx5, [b] { b->ClickedX5(); });
    b->PlusPunchBtn = offer("PlusPunchBtn", LocalizationKeys::PlusOnePunch, [b] { b->ClickedPlue1Punch(); });
    b->NoThxBtn = Box(world, "NoThxBtn", card, l.SecondaryButton);
    Text(b->NoThxBtn, Term(LocalizationKeys::NoThx), l.SecondaryButton.FontSize, l.Grey);
    Clickable(
        b->NoThxBtn, [b] { b->ClickedNoThx(); }, b);

    SceneObject* notReady = Box(world, "AdNotReadyPhrase", windowRoot, l.NotReady);
    notReady->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Text(notReady, Term(LocalizationKeys::WaitTillAdReady), l.NotReady.FontSize, l.Text);
    b->AdNotReadyAnim = notReady->AddComponent<Animator>();
    b->AdNotReadyAnim->LoadController(kAdNotReadyController);

    // The bonus chest, over the card.
    b->ChestWindow = Full(world, "ChestWindow", windowRoot);
    b->ChestCanvasGroup = b->ChestWindow->AddComponent<CanvasGroup>();
    SceneObject* chestCard = Centered(world, "ChestCard", b->ChestWindow, {0.0f, 0.0f}, l.CardSize);
    Paint(chestCard, l.Card, kRoundedRect);
    b->ChestCardGroup = chestCard->AddComponent<CanvasGroup>();
    b->ChestAnimator = Chest(world, chestCard, l, icons);
    b->ChestRewardText = Text(Box(world, "ChestRewardText", chestCard, l.ChestRewardText), "0",
                              l.ChestRewardText.FontSize, l.Gold);
    b->TakeBonusBtn = Box(world, "TakeBonusBtn", chestCard, l.PrimaryButton);
    const ButtonImages take =
        RoundedButton(world, b->TakeBonusBtn, Term(LocalizationKeys::Take), AdButton(l));
    VideoBadge(world, b->TakeBonusBtn, l, icons);
    b->NormalAdBtnImages.push_back(take.Face);
    b->ShadowAdBtnImages.push_back(take.Shadow);
    Clickable(
        b->TakeBonusBtn, [b] { b->ClickedTakeChest(); }, b);
    b->NoThxBtnBonus = Box(world, "NoThxBtnBonus", chestCard, l.SecondaryButton);
    Text(b->NoThxBtnBonus, Term(LocalizationKeys::NoThx), l.SecondaryButton.FontSize, l.Grey);
    Clickable(
        b->NoThxBtnBonus, [b] { b->ClickedNothxChest(); }, b);
    return bridge;
}

} // namespace ringside
