#include "scenes/ProgressionBuilder.h"

#include "core/GameController.h"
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

#include <functional>
#include <string>

namespace ringside {
namespace {

using namespace ui;

// Reference-layout units (1080 x 1920, y up). The window sits above the pre-fight canvas.
constexpr int kWindowSortOrder = 2;
constexpr Vector2 kCardSize{900.0f, 1180.0f};
constexpr Vector2 kPrimaryButton{640.0f, 150.0f};
constexpr Vector2 kSecondaryButton{420.0f, 100.0f};
constexpr Vector2 kUpgradeButton{440.0f, 210.0f};
constexpr float kUpgradeRowY = 330.0f; // below the tap-to-play prompt, clear of the fighters

const Color kCard{0.12f, 0.13f, 0.2f, 0.97f};
const Color kCardShadow{0.0f, 0.0f, 0.0f, 0.45f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const Color kGreen{0.25f, 1.0f, 0.35f, 1.0f};
const Color kGrey{0.55f, 0.55f, 0.6f, 1.0f};
const Color kDamage{1.0f, 0.3f, 0.25f, 1.0f};
const Color kCoinsSpent{1.0f, 0.78f, 0.15f, 1.0f};
const Color kAdFace{0.2f, 0.75f, 0.3f, 1.0f};
const Color kAdShadow{0.1f, 0.45f, 0.18f, 1.0f};
const Color kAdFaceOff{0.45f, 0.45f, 0.5f, 1.0f};
const Color kAdShadowOff{0.28f, 0.28f, 0.32f, 1.0f};

ParticleSystem* Burst(World& world, SceneObject* parent, const std::string& name, Color color) {
    auto* ps = world.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    ps->StartColor = color;
    return ps;
}

// One coin upgrade button with the parts its look colours, and the video button in its place.
struct UpgradeButtons {
    SceneObject* Coins = nullptr;
    SceneObject* Ad = nullptr;
    TextLabel* Name = nullptr;
    TextLabel* Price = nullptr;
    UpgradeEnDisable* Look = nullptr;
};

UpgradeButtons Upgrade(World& world, SceneObject* panel, const std::string& name, float x,
                       std::function<void()> onCoins, std::function<void()> onAd, ProgressionBridge* bridge) {
    UpgradeButtons out;
    out.Coins = Box(world, name + "Upgrade_coins", panel, {0.5f, 0.0f}, {x, kUpgradeRowY}, kUpgradeButton);
    SceneObject* shadow = Full(world, name + "BackShadow", out.Coins, 0.0f, -14.0f, 0.0f, 14.0f);
    auto* look = out.Coins->AddComponent<UpgradeEnDisable>();
    look->BackShadow = Paint(shadow, {}, kRoundedRect);
    look->Back = Paint(Full(world, name + "Back", out.Coins), {}, kRoundedRect);
    SceneObject* circle =
        Box(world, name + "Circle", out.Coins, {0.0f, 0.5f}, {80.0f, 10.0f}, {120.0f, 120.0f});
    look->BlueCircle = Paint(circle, {}, "Circle");
    SceneObject* icon = Full(world, name + "Icon", circle);
    look->AllWhiteImages.push_back(Paint(icon, {}, name == "Health" ? "HeartIcon" : "FistIcon"));
    look->IconAnim = icon->AddComponent<Animator>();
    look->IconAnim->LoadController(kUpgradeIconController);
    SceneObject* arrow =
        Box(world, name + "ArrowBack", out.Coins, {1.0f, 1.0f}, {-40.0f, -40.0f}, {60.0f, 60.0f});
    look->ArrowBack = Paint(arrow, {}, "Circle");
    look->AllWhiteImages.push_back(Paint(Full(world, name + "Arrow", arrow), {}, "ArrowUp"));
    out.Name =
        Text(Box(world, name + "UpgradeText", out.Coins, {0.5f, 1.0f}, {50.0f, -55.0f}, {320.0f, 70.0f}), "",
             46.0f);
    SceneObject* underCost =
        Box(world, name + "UnderCost", out.Coins, {0.5f, 0.0f}, {50.0f, 50.0f}, {260.0f, 70.0f});
    look->UnderCost = Paint(underCost, {}, kRoundedRect);
    out.Price = Text(Full(world, name + "UpgradeCoinsText", underCost), "", 48.0f);
    look->AllTexts = {out.Name, out.Price};
    look->BackNormalColor = {0.18f, 0.45f, 0.95f, 1.0f};
    look->BackDisabledColor = {0.3f, 0.32f, 0.38f, 1.0f};
    look->BackShadowNormalColor = {0.08f, 0.22f, 0.55f, 1.0f};
    look->BackShadowDisabledColor = {0.16f, 0.17f, 0.2f, 1.0f};
    look->ArrowBackNormalColor = kGreen;
    look->ArrowBackDisabledColor = kGrey;
    look->CircleNormalColor = {0.1f, 0.3f, 0.8f, 1.0f};
    look->CircleDisabledColor = {0.22f, 0.23f, 0.28f, 1.0f};
    look->UnderCostNormalColor = {0.05f, 0.12f, 0.35f, 1.0f};
    look->UnderCostDisabledColor = {0.15f, 0.15f, 0.18f, 1.0f};
    look->NormalColor = kWhite;
    look->DisabledColor = {0.7f, 0.7f, 0.72f, 1.0f};
    out.Look = look;
    Clickable(out.Coins, std::move(onCoins), bridge);

    out.Ad = Box(world, name + "Upgrade_ad", panel, {0.5f, 0.0f}, {x, kUpgradeRowY}, kUpgradeButton);
    const ButtonImages adButton =
        RoundedButton(world, out.Ad, Term(LocalizationKeys::WatchAD_desc), {kAdFace, kAdShadow});
    bridge->NormalAdBtnImages.push_back(adButton.Face);
    bridge->ShadowAdBtnImages.push_back(adButton.Shadow);
    // The video offer names the upgrade it pays for, as the coin button does.
    Text(Box(world, name + "AdUpgradeName", out.Ad, {0.5f, 1.0f}, {0.0f, -42.0f}, {400.0f, 60.0f}),
         Term(name == "Health" ? LocalizationKeys::Health_upgrade : LocalizationKeys::Power_upgrade), 40.0f);
    Clickable(out.Ad, std::move(onAd), bridge);
    out.Ad->SetShown(false);
    return out;
}

// The floating number: two texts, one of them shown, moved by its animator.
SceneObject* NumberTemplate(World& world) {
    SceneObject* root = world.CreateTemplate("DynamicNumber");
    root->AddComponent<RectTransform>()->SetCentered({0.5f, 0.5f}, {}, {300.0f, 80.0f});
    root->AddComponent<CanvasGroup>();
    auto* number = root->AddComponent<NumbersDin>();
    number->CurAnimator = root->AddComponent<Animator>();
    number->CurAnimator->LoadController(kFloatingNumberController);
    number->Text_ = Text(Full(world, "Text_", root), "", 60.0f, kWhite, TextAlignment::Left);
    number->TextR = Text(Full(world, "TextR", root), "", 60.0f, kWhite, TextAlignment::Right);
    return root;
}

} // namespace

ProgressionBridge* BuildProgression(World& world, GameController& gc, SceneObject& fightUi,
                                    SceneObject& beforeFightUi) {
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
    b->AddParameters_clr = kGreen;
    b->GetDamage_clr = kDamage;
    b->CoinsWithdraw_clr = kCoinsSpent;
    b->ButtonAdNormalColor = kAdFace;
    b->ButtonAdNormalColorDarker = kAdShadow;
    b->ButtonAdDisabledColor = kAdFaceOff;
    b->ButtonAdDisabledColorDarker = kAdShadowOff;
    b->ProgressCompletedLevelColor = kGold;
    b->ProgressUnCompletedLevelColor = kGrey;
    b->DynamicNumberPrefab = NumberTemplate(world);

    // Fight interface: the enemy icon and where damage numbers appear.
    SceneObject* enemyIcon =
        Box(world, "EnemyIcon", &fightUi, {1.0f, 1.0f}, {-520.0f, -110.0f}, {90.0f, 90.0f});
    b->EnemyIcon = Paint(enemyIcon, {0.95f, 0.25f, 0.2f, 1.0f}, "");
    // Its icon is picked when each fight is prepared: the enemy's, or the machine's on a bonus level.
    b->HpPlayerNumbersParent =
        &Box(world, "HpPlayerNumbers", &gc.PlayerHP->Object(), {0.5f, 0.0f}, {0.0f, -70.0f}, {300.0f, 80.0f})
             ->GetTransform();
    b->HpEnemyNumbersParent =
        &Box(world, "HpEnemyNumbers", &gc.EnemyHP->Object(), {0.5f, 0.0f}, {0.0f, -70.0f}, {300.0f, 80.0f})
             ->GetTransform();

    // Pre-fight interface: coins, level, the upgrade panel.
    SceneObject* coins =
        Box(world, "CoinsLabel", &beforeFightUi, {0.0f, 1.0f}, {210.0f, -230.0f}, {340.0f, 80.0f});
    Paint(Box(world, "CoinIcon", coins, {0.0f, 0.5f}, {40.0f, 0.0f}, {64.0f, 64.0f}), kGold, "Coin")->Icon =
        "paid";
    b->TotalCoinsAmount.push_back(
        Text(Box(world, "TotalCoinsAmount", coins, {0.5f, 0.5f}, {40.0f, 0.0f}, {240.0f, 80.0f}), "0", 60.0f,
             kGold));
    b->CoinsNumbersParent =
        &Box(world, "CoinsNumbers", coins, {0.5f, 0.0f}, {40.0f, -60.0f}, {300.0f, 80.0f})->GetTransform();
    b->LevelText =
        Text(Box(world, "LevelText", &beforeFightUi, {1.0f, 1.0f}, {-210.0f, -230.0f}, {360.0f, 80.0f}), "",
             60.0f);
    SceneObject* panel = Full(world, "UpgradePanel", &beforeFightUi);
    UpgradeButtons health = Upgrade(
        world, panel, "Health", -240.0f, [b] { b->ClickedHP(); }, [b] { b->UpgradeHPByAD(); }, b);
    UpgradeButtons power = Upgrade(
        world, panel, "Power", 240.0f, [b] { b->ClickedPower(); }, [b] { b->UpgradePowerByAD(); }, b);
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
    b->UpgradePS = Burst(world, panel, "UpgradePS", kWhite);
    b->UpgradePS_HP = Burst(world, health.Coins, "UpgradePS_HP", kGreen);
    b->UpgradePS_Power = Burst(world, power.Coins, "UpgradePS_Power", kGold);

    // The win or lose window: a rounded card with the reward, the progress bar and the offers.
    SceneObject* windowRoot = Full(world, "WinWindow", nullptr);
    b->WinWindowGroupCanvas = windowRoot->AddComponent<Canvas>();
    b->WinWindowGroupCanvas->SortOrder = kWindowSortOrder;
    b->WinWindowGroup = windowRoot->AddComponent<CanvasGroup>();
    b->WinWindowGroup->SetAlpha(0.0f);
    Paint(Full(world, "WinWindowDim", windowRoot), {0.0f, 0.0f, 0.0f, 0.55f}, "");
    Paint(Centered(world, "WinCardShadow", windowRoot, {0.0f, -16.0f}, kCardSize), kCardShadow, kRoundedRect);
    SceneObject* card = Centered(world, "WinCard", windowRoot, {0.0f, 0.0f}, kCardSize);
    Paint(card, kCard, kRoundedRect);

    SceneObject* youWin = Box(world, "YouWinTitle", card, {0.5f, 1.0f}, {0.0f, -120.0f}, {820.0f, 150.0f});
    Text(youWin, Term(LocalizationKeys::YouWin_window), 120.0f, kGold);
    SceneObject* youLose = Box(world, "YouLooseTitle", card, {0.5f, 1.0f}, {0.0f, -120.0f}, {820.0f, 150.0f});
    Text(youLose, Term(LocalizationKeys::YouLoose_window), 120.0f, kDamage);
    b->VictoryObjects.push_back(youWin);
    b->LoseObjects.push_back(youLose);

    Text(Box(world, "RewardTitle", card, {0.5f, 1.0f}, {0.0f, -270.0f}, {600.0f, 80.0f}),
         Term(LocalizationKeys::Reward_window), 60.0f, kGrey);
    SceneObject* reward = Box(world, "Reward", card, {0.5f, 1.0f}, {0.0f, -380.0f}, {600.0f, 130.0f});
    Paint(Box(world, "RewardCoin", reward, {0.0f, 0.5f}, {90.0f, 0.0f}, {96.0f, 96.0f}), kGold, "Coin");
    b->RewardText = Text(Box(world, "RewardText", reward, {0.5f, 0.5f}, {50.0f, 0.0f}, {400.0f, 130.0f}), "0",
                         110.0f, kGold);

    // Progress towards the next bonus level: three level steps along a filling bar.
    SceneObject* bar = Box(world, "ProgressBar", card, {0.5f, 0.5f}, {0.0f, 20.0f}, {720.0f, 36.0f});
    Paint(bar, {0.06f, 0.06f, 0.1f, 1.0f}, kRoundedRect);
    b->ProgressFilling = Paint(Full(world, "ProgressFilling", bar), kGold, kRoundedRect);
    b->ProgressFilling->Method = FillMethod::Horizontal;
    b->ProgressFilling->Origin = FillOrigin::Left;
    b->ProgressFilling->SetFillAmount(0.0f);
    const float steps[3] = {-360.0f + 0.21f * 720.0f, -360.0f + 0.5f * 720.0f, -360.0f + 0.785f * 720.0f};
    TextLabel* levels[3];
    for (int i = 0; i < 3; ++i) {
        SceneObject* step = Box(world, "ProgressLevel" + std::to_string(i + 1), card, {0.5f, 0.5f},
                                {steps[i], 90.0f}, {120.0f, 80.0f});
        levels[i] = Text(step, std::to_string(i + 1), 60.0f, kGrey);
    }
    b->ProgressLevel1 = levels[0];
    b->ProgressLevel2 = levels[1];
    b->ProgressLevel3 = levels[2];
    Paint(Box(world, "ProgressBonusIcon", card, {0.5f, 0.5f}, {390.0f, 20.0f}, {80.0f, 80.0f}), kGold,
          "Chest");

    // The one primary button: x5 after a victory, the extra punch after a first defeat.
    auto offer = [&](const std::string& name, LocalizationKeys term, std::function<void()> onClick) {
        SceneObject* button = Box(world, name, card, {0.5f, 0.0f}, {0.0f, 330.0f}, kPrimaryButton);
        const ButtonImages images = RoundedButton(world, button, Term(term), {kAdFace, kAdShadow});
        b->NormalAdBtnImages.push_back(images.Face);
        b->ShadowAdBtnImages.push_back(images.Shadow);
        Clickable(button, std::move(onClick), b);
        return button;
    };
    b->GetX5Button = offer("GetX5Button", LocalizationKeys::Getx5, [b] { b->ClickedX5(); });
    b->PlusPunchBtn = offer("PlusPunchBtn", LocalizationKeys::PlusOnePunch, [b] { b->ClickedPlue1Punch(); });
    b->NoThxBtn = Box(world, "NoThxBtn", card, {0.5f, 0.0f}, {0.0f, 140.0f}, kSecondaryButton);
    Text(b->NoThxBtn, Term(LocalizationKeys::NoThx), 52.0f, kGrey);
    Clickable(
        b->NoThxBtn, [b] { b->ClickedNoThx(); }, b);

    SceneObject* notReady =
        Box(world, "AdNotReadyPhrase", windowRoot, {0.5f, 0.5f}, {0.0f, 700.0f}, {900.0f, 120.0f});
    notReady->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Text(notReady, Term(LocalizationKeys::WaitTillAdReady), 56.0f, kWhite);
    b->AdNotReadyAnim = notReady->AddComponent<Animator>();
    b->AdNotReadyAnim->LoadController(kAdNotReadyController);

    // The bonus chest, over the card.
    b->ChestWindow = Full(world, "ChestWindow", windowRoot);
    b->ChestCanvasGroup = b->ChestWindow->AddComponent<CanvasGroup>();
    SceneObject* chestCard = Centered(world, "ChestCard", b->ChestWindow, {0.0f, 0.0f}, kCardSize);
    Paint(chestCard, kCard, kRoundedRect);
    Paint(Box(world, "ChestImage", chestCard, {0.5f, 0.5f}, {0.0f, 180.0f}, {360.0f, 300.0f}), kGold,
          "Chest");
    b->ChestRewardText =
        Text(Box(world, "ChestRewardText", chestCard, {0.5f, 0.5f}, {0.0f, -60.0f}, {600.0f, 130.0f}), "0",
             110.0f, kGold);
    b->TakeBonusBtn = Box(world, "TakeBonusBtn", chestCard, {0.5f, 0.0f}, {0.0f, 330.0f}, kPrimaryButton);
    const ButtonImages take =
        RoundedButton(world, b->TakeBonusBtn, Term(LocalizationKeys::Take), {kAdFace, kAdShadow});
    b->NormalAdBtnImages.push_back(take.Face);
    b->ShadowAdBtnImages.push_back(take.Shadow);
    Clickable(
        b->TakeBonusBtn, [b] { b->ClickedTakeChest(); }, b);
    b->NoThxBtnBonus = Box(world, "NoThxBtnBonus", chestCard, {0.5f, 0.0f}, {0.0f, 140.0f}, kSecondaryButton);
    Text(b->NoThxBtnBonus, Term(LocalizationKeys::NoThx), 52.0f, kGrey);
    Clickable(
        b->NoThxBtnBonus, [b] { b->ClickedNothxChest(); }, b);
    return bridge;
}

} // namespace ringside
