#pragma once

#include "core/GameEnums.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/services/RewardedVideos.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ringside {

class Animator;
class Canvas;
class CanvasGroup;
class HpBarController;
class Image;
class ParticleSystem;
class SceneObject;
class Sequence;
class TextLabel;
class Transform;
class UpgradeEnDisable;

// Everything between fights: the coin and level labels, the upgrade panel, the enemy icon, the
// floating numbers, the win or lose window with its rewards and level advance, the bonus chest,
// the upgrades and the rewarded videos. The fight reaches it through Instance.
class ProgressionBridge : public Component, public RewardedVideoListener {
public:
    static ProgressionBridge* Instance;

    HpBarController* PlayerHP = nullptr;
    HpBarController* EnemyHP = nullptr;
    std::vector<TextLabel*> TotalCoinsAmount;
    SceneObject* PowerUpgrade_coins = nullptr;
    SceneObject* PowerUpgrade_ad = nullptr;
    SceneObject* HealthUpgrade_coins = nullptr;
    SceneObject* HealthUpgrade_ad = nullptr;
    TextLabel* PowerUpgradeCoinsText = nullptr;
    TextLabel* HealthUpgradeCoinsText = nullptr;
    TextLabel* PowerUpgradeText = nullptr;
    TextLabel* HealthUpgradeText = nullptr;
    TextLabel* LevelText = nullptr;
    ParticleSystem* UpgradePS = nullptr;
    Color ProgressCompletedLevelColor;
    Color ProgressUnCompletedLevelColor;
    TextLabel* ProgressLevel1 = nullptr;
    TextLabel* ProgressLevel2 = nullptr;
    TextLabel* ProgressLevel3 = nullptr;
    TextLabel* RewardText = nullptr;
    CanvasGroup* FightUIGroup = nullptr;
    SceneObject* NoThxBtn = nullptr;
    SceneObject* NoThxBtnBonus = nullptr;
    SceneObject* TakeBonusBtn = nullptr;
    Image* ProgressFilling = nullptr;
    CanvasGroup* WinWindowGroup = nullptr;
    Canvas* WinWindowGroupCanvas = nullptr;
    std::vector<SceneObject*> VictoryObjects;
    std::vector<SceneObject*> LoseObjects;
    const SceneObject* DynamicNumberPrefab = nullptr; // a template holding a NumbersDin
    Color AddParameters_clr;
    Color GetDamage_clr;
    Color CoinsWithdraw_clr;
    Color ButtonAdNormalColor, ButtonAdNormalColorDarker, ButtonAdDisabledColor, ButtonAdDisabledColorDarker;
    std::vector<Image*> NormalAdBtnImages;
    std::vector<Image*> ShadowAdBtnImages;
    Transform* HpPlayerNumbersParent = nullptr;
    Transform* HpEnemyNumbersParent = nullptr;
    Transform* CoinsNumbersParent = nullptr;
    ParticleSystem* UpgradePS_HP = nullptr;
    ParticleSystem* UpgradePS_Power = nullptr;
    Image* EnemyIcon = nullptr;
    SceneObject* GetX5Button = nullptr;
    SceneObject* PlusPunchBtn = nullptr;
    SceneObject* ChestWindow = nullptr;
    CanvasGroup* ChestCanvasGroup = nullptr;
    TextLabel* ChestRewardText = nullptr;
    AdVariants CurrentAdVariant = AdVariants::JustSkipped;
    std::string gameId; // set by the scene from the build or the settings; never logged
    std::string myPlacementRewarded = "rewardedVideo";
    std::string myPlacementSkipped = "video";
    Animator* AdNotReadyAnim = nullptr;
    bool isV = false;
    bool AlreadyPressedBtn = false;
    bool AlreadyGetOnePunch = false;
    bool CanUpgradeAD = true;
    UpgradeEnDisable* PowerEnDis = nullptr;
    UpgradeEnDisable* HPEnDis = nullptr;

    // The window hands over to what it overlaps instead of showing through it, each side in one half
    // of the fade (the fades keep their lengths): the fight's interface gives way to the card, the
    // card to the chest's card, and on closing the card to the interface before the next fight.
    CanvasGroup* WinCardGroup = nullptr;   // the window's card and its shadow, under WinWindowGroup
    CanvasGroup* ChestCardGroup = nullptr; // the chest's card, under ChestCanvasGroup
    Animator* ChestAnimator = nullptr;     // opens the chest (trigger "Open") as its window comes in
    CanvasGroup* NextFightGroup = nullptr; // the whole interface before the next fight

    // The last window request, kept for diagnostics and tests of the fight.
    bool VictoryWindowRequested = false;
    bool LastFightWon = false;

    // Post-fight flow.
    void OpenVictoryWindow(bool _isVictory);
    void ClickedNoThx();
    void RefreshBasicInfo();
    void UpdateEnemyIcon(bool _isAutomat);
    void CreateDamageNumbers(std::int32_t _amnt, bool _isPlayer);
    void CreateDynamicNumbers(const std::string& _text, Color _clr, bool _toBot, Transform* _parent,
                              bool _isL);

    // Bonus chest.
    void ClickedTakeChest();
    void ClickedNothxChest();

    // Upgrades and rewarded videos.
    void ClickedHP();
    void ClickedPower();
    void UpgradeHPByAD();
    void UpgradePowerByAD();
    void ClickedX5();
    void ClickedPlue1Punch();
    bool ADIsReady() const;

    // The advertising service's callbacks.
    void OnVideoReady(const std::string& placementId) override;
    void OnVideoStarted(const std::string& placementId) override;
    void OnVideoError(const std::string& message) override;
    void OnVideoFinished(const std::string& placementId, ShowResult result) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowOutcomeObjects(bool victory);
    void DeclineVideo(const char* logLine, std::int32_t coins, bool closeChest);
    void PayAndCloseWinWindow(std::int32_t coins, bool closeChest);
    void CloseWinWindow();
    void FadeOutWinWindow();
    void RefreshUpdates();
    void RefreshProgression();
    bool IsEnoughCoinsToUpgradeHP() const;
    bool IsEnoughCoinsToUpgradePower() const;
    Sequence RefreshCoro();

    void ShowChest();
    void CloseChest();

    void UpgradeHealth(bool byCoins);
    void UpgradePower(bool byCoins);
    void PayUpgradePrice(std::int32_t price);

    void OfferRewardedVideo(const char* logLine, AdVariants variant);
    void ShowRewardedVideo();
    void ShowSkippedVideo();
    void ShowAdNotReadyPhrase();
    void RefreshAdReadyButtons();
    void VideoAdCompleted();
    void VideoAdSkippedOrFailed();
    void PlaySound(SoundNames sound);

    RewardedVideos* ads_ = nullptr;
};

} // namespace ringside
