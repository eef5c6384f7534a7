/*
 * Runs what happens between fights: the outcome window, the bonus chest, the upgrade panel and the
 * labels of coins and level. A choice either pays at once or starts a video, with its purpose kept
 * in CurrentAdVariant; OnVideoFinished later reads that purpose to pay, revive or upgrade.
 * Payments change the save first and redraw afterwards, and closing a won window moves the
 * campaign on. AlreadyPressedBtn lets a single choice settle a window, while isV carries the
 * outcome from its opening to its payment.
 */
#include "progression/ProgressionBridge.h"

#include "core/GameController.h"
#include "core/HpBarController.h"
#include "minigames/AimPundulumMiniGame.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/services/PlainPreferences.h"
#include "presentation/HitNumbers.h"
#include "presentation/SoundController.h"
#include "progression/NumbersDin.h"
#include "progression/UpgradeEnDisable.h"
#include "saves/GameServices.h"
#include "saves/PlayerSaves.h"

#include <string>

namespace ringside {

ProgressionBridge* ProgressionBridge::Instance = nullptr;

namespace {

// Stored count of declined offers, which ShowSkippedVideo uses to space out its videos.
constexpr const char* kSkippedCounterKey = "ShowSkippedAD";

const BalanceConfig& Balance() {
    return PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
}

UserInfo& Progress() {
    return PlayerSaves::Instance->CurrentUserInfo;
}

std::string Translate(LocalizationKeys term) {
    return Localization::Instance().Translate(ToTerm(term));
}

// Null when no services are current or they hold no preferences, so the caller has to check.
PlainPreferences* Preferences() {
    GameServices* services = GameServices::Current();
    return services ? services->Preferences : nullptr;
}

} // namespace

// ---- Creation and the periodic refresh ----

void ProgressionBridge::OnCreate() {
    Instance = this;
    WinWindowGroupCanvas->SetEnabled(false);
    RefreshBasicInfo();
    RefreshUpdates();
    ChestWindow->SetShown(false);
    // Without a service ads_ is null, ADIsReady answers false and the upgrade panel falls back to
    // coin prices. The labels have been drawn once by now; OnVideoReady and the periodic refresh
    // bring in the video offers later.
    ads_ = RewardedVideos::Current();
    if (ads_) {
        ads_->AddListener(this, this);
        ads_->Initialize(GetWorld(), gameId);
    }
}

void ProgressionBridge::OnStart() {
    StartSequence(RefreshCoro());
}

void ProgressionBridge::OnDestroy() {
    // Another bridge may have taken over Instance in the meantime, and clearing it then would cut
    // off the live one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

Sequence ProgressionBridge::RefreshCoro() {
    while (true) {
        // The wait comes first because OnCreate has already drawn everything once.
        co_await Seconds(5.0);
        RefreshBasicInfo();
        RefreshUpdates();
    }
}

// ---- The win and lose window ----

void ProgressionBridge::OpenVictoryWindow(bool _isVictory) {
    VictoryWindowRequested = true;
    LastFightWon = _isVictory;

    // The tint shows whether a video is ready at this moment; OfferRewardedVideo asks again when
    // the button is pressed.
    RefreshAdReadyButtons();
    AlreadyPressedBtn = false;
    // Drawn before CloseWinWindow can raise the level, so the bar shows the level just fought.
    RefreshProgression();

    WinWindowGroupCanvas->SetEnabled(true);
    // The dimming fades in over the whole fade; the fight's interface leaves in its first half (from
    // where it stands: a bonus fight has hidden it already) and the card comes in its second half.
    const float fight = FightUIGroup->Alpha();
    auto show = [this, fight](float v) {
        WinWindowGroup->SetAlpha(v);
        FightUIGroup->SetAlpha(fight * LeavingAlpha(v));
        WinCardGroup->SetAlpha(ComingAlpha(v));
    };
    // Sets the starting alphas at once, so the enabled canvas does not depend on the tween's first
    // step to hide what an earlier window left.
    show(0.0f);
    StartTween(0.0f, 1.0f, 0.5f, show);

    // Kept for ClickedNoThx, CloseWinWindow and VideoAdCompleted, which run long after this call
    // has returned.
    isV = _isVictory;
    NoThxBtn->SetShown(false);
    GetX5Button->SetShown(true);
    PlusPunchBtn->SetShown(false);

    const BalanceConfig& balance = Balance();
    if (_isVictory) {
        // The label gives the plain reward: 300 for a win at level 3, where a completed video pays
        // 1500.
        RewardText->Text = std::to_string(balance.GetLevelRewardWin());
        ShowOutcomeObjects(true);
        // A won bonus level offers neither choice on this card, because the chest brings its own
        // two buttons. The one-second delay lets the half-second opening fade finish before the
        // chest starts to cover the card.
        if (balance.IsItBonusLevel()) {
            NoThxBtn->SetShown(false);
            GetX5Button->SetShown(false);
            StartDelay(1.0f, [this] { ShowChest(); });
        }
    } else {
        if (AimPundulumMiniGame::Instance) {
            AimPundulumMiniGame::Instance->DecrementDifficulty();
        }
        RewardText->Text = std::to_string(balance.GetLevelRewardLoose());
        ShowOutcomeObjects(false);
        // The first loss offers the extra punch. Completing its video sets AlreadyGetOnePunch, so
        // the next loss offers the larger coin reward instead and clears the flag, which makes the
        // punch available again at the loss after that.
        if (AlreadyGetOnePunch) {
            GetX5Button->SetShown(true);
            PlusPunchBtn->SetShown(false);
            AlreadyGetOnePunch = false;
        } else {
            GetX5Button->SetShown(false);
            PlusPunchBtn->SetShown(true);
        }
    }

    // The level is read when the delay ends, as the window may already have moved it on.
    StartDelay(2.0f, [this] {
        if (!Balance().IsItBonusLevel()) {
            NoThxBtn->SetShown(true);
        }
    });
}

// Each object in the two lists is set explicitly, so nothing from the previous outcome stays
// visible when a win follows a loss.
void ProgressionBridge::ShowOutcomeObjects(bool victory) {
    for (SceneObject* o : VictoryObjects) {
        o->SetShown(victory);
    }
    for (SceneObject* o : LoseObjects) {
        o->SetShown(!victory);
    }
}

void ProgressionBridge::ClickedNoThx() {
    const BalanceConfig& balance = Balance();
    DeclineVideo("ClickedNoThx", isV ? balance.GetLevelRewardWin() : balance.GetLevelRewardLoose(), false);
}

// The no-thanks choices of the window and of the chest: the plain reward, then a skippable video.
void ProgressionBridge::DeclineVideo(const char* logLine, std::int32_t coins, bool closeChest) {
    // Ignores a second press, and also a press made after a video offer has been taken, so one
    // window cannot pay twice.
    if (AlreadyPressedBtn) {
        return;
    }
    AlreadyPressedBtn = true;
    Log::Info(logLine);
    PlaySound(SoundNames::Click);
    PayAndCloseWinWindow(coins, closeChest);
    // The coins are already paid, so the result of this video cannot change them. JustSkipped
    // makes VideoAdCompleted do nothing and keeps VideoAdSkippedOrFailed from releasing the
    // buttons.
    CurrentAdVariant = AdVariants::JustSkipped;
    ShowSkippedVideo();
}

// Every paid choice ends the same way; the chest, when it is open, closes before the window.
void ProgressionBridge::PayAndCloseWinWindow(std::int32_t coins, bool closeChest) {
    // The caller has worked out the amount at the level just fought, and CloseWinWindow, which may
    // raise that level, runs last. A win at level 3 therefore pays 300 and not the 400 of level 4.
    PlayerSaves::Instance->ChangeParameter(SaveEnums::Coins, coins);
    RefreshBasicInfo();
    RefreshUpdates();
    if (closeChest) {
        CloseChest();
    }
    CloseWinWindow();
}

void ProgressionBridge::CloseWinWindow() {
    // Closing a window permits one more upgrade by video. It has to be set before RefreshUpdates,
    // which reads it to choose between the video button and the price.
    CanUpgradeAD = true;
    if (isV) {
        // The only place where the campaign advances.
        PlayerSaves::Instance->ChangeParameter(SaveEnums::CompanyLevel, 1);
    }
    RefreshBasicInfo();
    RefreshUpdates();
    // Runs after the level change, so characters created here belong to the next level after a win
    // and to the same level after a loss.
    GameController::Instance->CreateCharacters();
    FadeOutWinWindow();
}

void ProgressionBridge::FadeOutWinWindow() {
    Canvas* canvas = WinWindowGroupCanvas;
    // The reverse of the opening, with the interface of the next fight coming in as well. A card that
    // the chest has already replaced stays away.
    const float card = WinCardGroup->Alpha();
    // Here v falls from 1 to 0, so 1 - v is the rising progress that LeavingAlpha and ComingAlpha
    // are given in the opening as well. The card's starting alpha is a factor, so a card at 0
    // stays at 0 throughout.
    auto show = [this, card](float v) {
        WinWindowGroup->SetAlpha(v);
        WinCardGroup->SetAlpha(card * LeavingAlpha(1.0f - v));
        FightUIGroup->SetAlpha(ComingAlpha(1.0f - v));
        NextFightGroup->SetAlpha(ComingAlpha(1.0f - v));
    };
    show(1.0f);
    // The canvas is switched off only at the end; doing it earlier would cut the fade short.
    StartTween(1.0f, 0.0f, 0.5f, show).OnComplete([canvas] { canvas->SetEnabled(false); });
}

// ---- Labels, progress bar, upgrade panel, enemy icon ----

void ProgressionBridge::RefreshBasicInfo() {
    const std::string coins = std::to_string(Progress().Coins.Get());
    for (TextLabel* label : TotalCoinsAmount) {
        label->Text = coins;
    }
    LevelText->Text =
        Translate(LocalizationKeys::Level) + " " + std::to_string(Progress().CompanyLevel.Get());
}

void ProgressionBridge::RefreshProgression() {
    // The labels are the three levels that lead up to the bonus level. At level 6 the bonus level
    // is 8, so they read 5, 6 and 7, the first two are coloured as completed and the bar stands at
    // 0.5.
    const std::int32_t bonus = Balance().GetClosestBonusLevel();
    ProgressLevel3->Text = std::to_string(bonus - 1);
    ProgressLevel2->Text = std::to_string(bonus - 2);
    ProgressLevel1->Text = std::to_string(bonus - 3);
    ProgressLevel1->TextColor = ProgressUnCompletedLevelColor;
    ProgressLevel2->TextColor = ProgressUnCompletedLevelColor;
    ProgressLevel3->TextColor = ProgressUnCompletedLevelColor;
    const std::int32_t level = Progress().CompanyLevel;
    // The tests climb without an else: each level reached gets its colour, and the last test that
    // holds decides the fill. With the default interval of 4 the first one holds on every level,
    // so the fill is always set anew.
    if (level >= bonus - 3) {
        ProgressLevel1->TextColor = ProgressCompletedLevelColor;
        ProgressFilling->SetFillAmount(0.21f);
    }
    if (level >= bonus - 2) {
        ProgressLevel2->TextColor = ProgressCompletedLevelColor;
        ProgressFilling->SetFillAmount(0.5f);
    }
    if (level >= bonus - 1) {
        ProgressLevel3->TextColor = ProgressCompletedLevelColor;
        ProgressFilling->SetFillAmount(0.785f);
    }
    if (level >= bonus) {
        ProgressFilling->SetFillAmount(1.0f);
    }
}

// The same comparison as BalanceConfig::CanUpgradeHP_byCoins, which ClickedHP uses; the two must
// agree, or the panel would promise something the press does not do.
bool ProgressionBridge::IsEnoughCoinsToUpgradeHP() const {
    return Progress().Coins >= Balance().GetUpgradeCost_Health();
}

bool ProgressionBridge::IsEnoughCoinsToUpgradePower() const {
    return Progress().Coins >= Balance().GetUpgradeCost_Power();
}

void ProgressionBridge::RefreshUpdates() {
    // Everything returns to a known state first, so the branches below only have to switch on the
    // one button that applies and disable what cannot be bought.
    PowerUpgrade_ad->SetShown(false);
    HealthUpgrade_ad->SetShown(false);
    PowerUpgrade_coins->SetShown(false);
    HealthUpgrade_coins->SetShown(false);
    HPEnDis->SetEnabled(true);
    PowerEnDis->SetEnabled(true);

    PowerUpgradeText->Text =
        Translate(LocalizationKeys::Power_upgrade) + "(" + std::to_string(Progress().PowerLevel.Get()) + ")";
    HealthUpgradeText->Text = Translate(LocalizationKeys::Health_upgrade) + "(" +
                              std::to_string(Progress().HealthLevel.Get()) + ")";
    PowerUpgradeCoinsText->Text = std::to_string(Balance().GetUpgradeCost_Power());
    HealthUpgradeCoinsText->Text = std::to_string(Balance().GetUpgradeCost_Health());

    // The video replaces the price only when coins are short, a video is ready and the video
    // upgrade is still unused. At Power level 3 the price is 150: with 150 coins the price button
    // stays enabled, while with 149 either the video is offered or the price is shown disabled.
    if (!IsEnoughCoinsToUpgradePower() && ADIsReady() && CanUpgradeAD) {
        PowerUpgrade_ad->SetShown(true);
    } else {
        PowerUpgrade_coins->SetShown(true);
        if (!IsEnoughCoinsToUpgradePower()) {
            PowerEnDis->SetEnabled(false);
        }
    }
    if (!IsEnoughCoinsToUpgradeHP() && ADIsReady() && CanUpgradeAD) {
        HealthUpgrade_ad->SetShown(true);
    } else {
        HealthUpgrade_coins->SetShown(true);
        if (!IsEnoughCoinsToUpgradeHP()) {
            HPEnDis->SetEnabled(false);
        }
    }
    // The player's maximum health depends on the Health level, so the bars are refreshed together
    // with the panel.
    PlayerHP->RefreshView();
    EnemyHP->RefreshView();
}

void ProgressionBridge::UpdateEnemyIcon(bool _isAutomat) {
    const GeneralConfig& config = PlayerSaves::Instance->CurrentGeneralConfig;
    EnemyIcon->Icon = _isAutomat ? config.AutomatEnemyIcon : config.NormalEnemyIcon;
}

// ---- Floating numbers ----

void ProgressionBridge::CreateDamageNumbers(std::int32_t _amnt, bool _isPlayer) {
    // The flag picks both the place and the alignment: the player's number uses the left-hand text
    // and the enemy's the right-hand one.
    CreateDynamicNumbers(std::to_string(_amnt), GetDamage_clr, true,
                         _isPlayer ? HpPlayerNumbersParent : HpEnemyNumbersParent, _isPlayer);
    // The same number also pops at the struck body.
    if (HitNumbers::Instance) {
        HitNumbers::Instance->Show(std::to_string(_amnt), _isPlayer);
    }
}

void ProgressionBridge::CreateDynamicNumbers(const std::string& _text, Color _clr, bool _toBot,
                                             Transform* _parent, bool _isL) {
    // One number at a time in each place: a new one takes the place of one still floating there
    // (two prices paid in quick succession would otherwise be drawn over each other).
    for (SceneObject* child : _parent->Owner().Children()) {
        // Only floating numbers are removed; other children of the same parent are left alone.
        if (child->GetComponent<NumbersDin>()) {
            child->SetShown(false); // gone from this frame's drawing; removed at its end
            GetWorld().Destroy(child);
        }
    }
    SceneObject* number = GetWorld().Instantiate(*DynamicNumberPrefab, &_parent->Owner());
    // Scale and position are reset under the new parent, so the number appears at the parent's
    // origin whatever transform the prefab carries. Init comes last and starts the one-second life
    // at whose end the number destroys itself.
    number->GetTransform().LocalScale = Vector3::One();
    number->GetTransform().LocalPosition = {};
    number->GetComponent<NumbersDin>()->Init(_text, _clr, _toBot, _isL);
}

// ---- Bonus chest ----

void ProgressionBridge::ShowChest() {
    // Both buttons wait for the show to end: one second of fading in, one second of counting, then
    // the video offer, and the refusal two seconds after that, about four seconds from the start.
    TakeBonusBtn->SetShown(false);
    NoThxBtnBonus->SetShown(false);
    ChestRewardText->Text = "0";
    // Read once and captured by value, so the count keeps its target even if the level changes
    // meanwhile. At level 4 it is 600, and the label reads 300 halfway through; the video offer
    // would pay 3000.
    const std::int32_t rew = Balance().GetLevelRewardChestNoAds();
    ChestWindow->SetShown(true);
    ChestCanvasGroup->SetAlpha(0.0f);
    PlaySound(SoundNames::OpenChest);
    if (ChestAnimator) {
        ChestAnimator->SetTrigger("Open"); // lid, light and coins within the card's own time line
    }
    StartDelay(0.2f, [this] { PlaySound(SoundNames::DropChest); });
    StartDelay(0.5f, [this] { PlaySound(SoundNames::Fanfar); });
    ChestCardGroup->SetAlpha(0.0f);
    StartTween(0.0f, 1.0f, 1.0f, [this](float v) {
        ChestCanvasGroup->SetAlpha(v);
        WinCardGroup->SetAlpha(LeavingAlpha(v));
        ChestCardGroup->SetAlpha(ComingAlpha(v));
    }).OnComplete([this, rew] {
        TextLabel* text = ChestRewardText;
        StartTween(0.0f, 1.0f, 1.0f, [text, rew](float v) {
            text->Text = std::to_string(static_cast<std::int32_t>(static_cast<float>(rew) * v));
        }).OnComplete([this] {
            TakeBonusBtn->SetShown(true);
            StartDelay(2.0f, [this] { NoThxBtnBonus->SetShown(true); });
        });
    });
}

void ProgressionBridge::ClickedTakeChest() {
    OfferRewardedVideo("ClickedTakeChest", AdVariants::RewardedBonus);
}

void ProgressionBridge::ClickedNothxChest() {
    DeclineVideo("ClickedNothxChest", Balance().GetLevelRewardChestNoAds(), true);
}

void ProgressionBridge::CloseChest() {
    ChestWindow->SetShown(false);
}

// ---- Upgrades ----

void ProgressionBridge::ClickedHP() {
    Log::Info("ClickedHP");
    // Coins come first, so a video is used only when the price cannot be paid. The video branch
    // changes no level yet: it starts the video, and VideoAdCompleted performs the upgrade once it
    // has been watched to the end.
    if (Balance().CanUpgradeHP_byCoins()) {
        UpgradeHealth(true);
    } else if (ADIsReady() && CanUpgradeAD) {
        UpgradeHPByAD();
    } else {
        Log::Info("NotEnoughCoins");
    }
    RefreshUpdates();
    RefreshBasicInfo();
}

void ProgressionBridge::ClickedPower() {
    Log::Info("ClickedPower");
    if (Balance().CanUpgradePower_byCoins()) {
        UpgradePower(true);
    } else if (ADIsReady() && CanUpgradeAD) {
        UpgradePowerByAD();
    } else {
        Log::Info("NotEnoughCoins");
    }
    RefreshUpdates();
    RefreshBasicInfo();
}

// An upgrade bought with coins shows the price taken; one won by a video costs nothing.
void ProgressionBridge::UpgradeHealth(bool byCoins) {
    UpgradePS->Play();
    UpgradePS_HP->Play();
    if (byCoins) {
        // The price is read and taken before the level rises, because it depends on that level.
        // Going from Health level 2 to 3 costs 100; read after the change, it would be 150.
        PayUpgradePrice(Balance().GetUpgradeCost_Health());
    }
    CreateDynamicNumbers("+" + std::to_string(Balance().GetUpgradeCountHP()), AddParameters_clr, false,
                         HpPlayerNumbersParent, true);
    PlayerSaves::Instance->ChangeParameter(SaveEnums::HealthLevel, 1);
    PlaySound(SoundNames::Upgrade);
}

// Keeps the order of UpgradeHealth, price before level, but floats no number for the gain.
void ProgressionBridge::UpgradePower(bool byCoins) {
    UpgradePS->Play();
    UpgradePS_Power->Play();
    if (byCoins) {
        PayUpgradePrice(Balance().GetUpgradeCost_Power());
    }
    PlayerSaves::Instance->ChangeParameter(SaveEnums::PowerLevel, 1);
    PlaySound(SoundNames::Upgrade);
}

// Takes a positive price and negates it here. The balance is not checked, so the caller must have
// made sure that the coins suffice, as the two click handlers do.
void ProgressionBridge::PayUpgradePrice(std::int32_t price) {
    PlayerSaves::Instance->ChangeParameter(SaveEnums::Coins, -price);
    CreateDynamicNumbers("-" + std::to_string(price), CoinsWithdraw_clr, true, CoinsNumbersParent, true);
}

void ProgressionBridge::UpgradeHPByAD() {
    // Must be set before the video starts, since its end is handled according to this value.
    // AlreadyPressedBtn is left alone, as an upgrade does not settle the outcome window.
    CurrentAdVariant = AdVariants::UpgradeHP;
    ShowRewardedVideo();
}

void ProgressionBridge::UpgradePowerByAD() {
    CurrentAdVariant = AdVariants::UpgradePower;
    ShowRewardedVideo();
}

// ---- Video offers of the window ----

void ProgressionBridge::ClickedX5() {
    OfferRewardedVideo("ClickedX5", AdVariants::RewardedCoins);
}

void ProgressionBridge::ClickedPlue1Punch() {
    OfferRewardedVideo(nullptr, AdVariants::RewardedPlusPunch);
}

// The video offers of the window and of the chest; logLine may be null (the extra punch logs nothing).
// Without a ready video the offer stays pressable.
void ProgressionBridge::OfferRewardedVideo(const char* logLine, AdVariants variant) {
    if (AlreadyPressedBtn) {
        return;
    }
    if (logLine) {
        Log::Info(logLine);
    }
    PlaySound(SoundNames::Click);
    // This exit comes before CurrentAdVariant is changed, so a press without a ready video leaves
    // the purpose of the previous one untouched.
    if (!ADIsReady()) {
        ShowAdNotReadyPhrase();
        return;
    }
    CurrentAdVariant = variant;
    ShowRewardedVideo();
    // Blocks the other choices while the video runs. A skipped or failed video releases them,
    // whereas a completed one leaves the flag set until the next window opens.
    AlreadyPressedBtn = true;
}

// ---- The advertising service ----

bool ProgressionBridge::ADIsReady() const {
    return ads_ != nullptr && ads_->IsReady();
}

void ProgressionBridge::ShowRewardedVideo() {
    if (ads_) {
        ads_->Show(myPlacementRewarded);
    }
}

void ProgressionBridge::ShowSkippedVideo() {
    // Lets three declines pass and plays a video on the fourth: stored counts 0, 1 and 2 become 1,
    // 2 and 3 and return early, and a stored 3 goes on to the video. Without preferences the count
    // always reads 0, so no video is played.
    PlainPreferences* preferences = Preferences();
    const std::int32_t declines = preferences ? preferences->GetInt(kSkippedCounterKey, 0) : 0;
    if (declines < 3) {
        if (preferences) {
            preferences->SetInt(kSkippedCounterKey, declines + 1);
        }
        return;
    }
    if (ads_) {
        ads_->Show(myPlacementSkipped);
    }
    // Not null at this point, because without preferences the early return above has been taken.
    // The count restarts whether or not there was a service to play the video.
    preferences->SetInt(kSkippedCounterKey, 0);
}

void ProgressionBridge::ShowAdNotReadyPhrase() {
    AdNotReadyAnim->ChangeState(1);
}

void ProgressionBridge::RefreshAdReadyButtons() {
    // Only the colours change. The buttons still accept a press, which OfferRewardedVideo answers
    // with the not-ready phrase.
    const bool ready = ADIsReady();
    for (Image* image : NormalAdBtnImages) {
        image->Tint = ready ? ButtonAdNormalColor : ButtonAdDisabledColor;
    }
    for (Image* image : ShadowAdBtnImages) {
        image->Tint = ready ? ButtonAdNormalColorDarker : ButtonAdDisabledColorDarker;
    }
}

// A video that becomes ready can turn an upgrade the player cannot afford into a video offer, so
// the panel is redrawn now and not at the next periodic refresh. The placement makes no
// difference.
void ProgressionBridge::OnVideoReady(const std::string&) {
    RefreshBasicInfo();
    RefreshUpdates();
}

void ProgressionBridge::OnVideoStarted(const std::string&) {}

void ProgressionBridge::OnVideoError(const std::string&) {}

void ProgressionBridge::OnVideoFinished(const std::string&, ShowResult result) {
    // The placement name is ignored; what the video was for is known from CurrentAdVariant, so
    // only the result matters here.
    switch (result) {
    case ShowResult::Failed:
        Log::Warning("The ad did not finish due to an error.");
        VideoAdSkippedOrFailed();
        break;
    case ShowResult::Skipped:
        VideoAdSkippedOrFailed();
        break;
    case ShowResult::Finished:
        VideoAdCompleted();
        break;
    }
}

void ProgressionBridge::VideoAdSkippedOrFailed() {
    Log::Info("VideoAdSkippedOrFailed: " + std::string(ToName(CurrentAdVariant)));
    // A window takes one press that settles it. Only a video that the open window offered gives its
    // buttons back; the skippable video after "No, thanks" plays while the window, already paid, fades
    // out, and an upgrade's video is no press of the window at all.
    if (CurrentAdVariant == AdVariants::RewardedCoins || CurrentAdVariant == AdVariants::RewardedPlusPunch ||
        CurrentAdVariant == AdVariants::RewardedBonus) {
        AlreadyPressedBtn = false;
    }
}

void ProgressionBridge::VideoAdCompleted() {
    Log::Info("VideoAdCompleted: " + std::string(ToName(CurrentAdVariant)));
    const BalanceConfig& balance = Balance();
    switch (CurrentAdVariant) {
    case AdVariants::RewardedCoins:
        // The outcome stored at the opening selects the amount: at level 3 a win pays 1500 and a
        // loss 375.
        PayAndCloseWinWindow(isV ? balance.GetLevelRewardWinAD() : balance.GetLevelRewardLooseAD(), false);
        break;
    case AdVariants::RewardedBonus:
        // The chest amount is worked out before the window closes and the level moves on, and the
        // chest is closed along with the window.
        PayAndCloseWinWindow(balance.GetLevelRewardChest(), true);
        break;
    case AdVariants::RewardedPlusPunch:
        // Makes the next lost fight offer coins, so one revival cannot lead straight to another.
        AlreadyGetOnePunch = true;
        GameController::Instance->RevivePlayer();
        // Hidden without closing: no reward, no level change.
        FadeOutWinWindow();
        break;
    case AdVariants::UpgradeHP:
        // One flag serves both upgrades, so a video spent on Health also withdraws the offer for
        // Power until a window closes again.
        CanUpgradeAD = false;
        UpgradeHealth(false);
        break;
    case AdVariants::UpgradePower:
        CanUpgradeAD = false;
        UpgradePower(false);
        break;
    // None of these pays anything here; the coins that belong to JustSkipped were handed over
    // before its video began.
    case AdVariants::JustSkipped:
    case AdVariants::RewardedArmor:
    case AdVariants::RewardedDoubleDamage:
        break;
    }
}

void ProgressionBridge::PlaySound(SoundNames sound) {
    // With no sound controller the call is silently dropped, so callers need no check of their
    // own.
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(sound);
    }
}

} // namespace ringside
