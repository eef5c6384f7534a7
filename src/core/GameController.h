#pragma once

#include "core/GameEnums.h"
#include "core/HitInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TweenHandle.h"

#include <cstdint>
#include <vector>

namespace ringside {

class Animator;
class Canvas;
class CanvasGroup;
class FighterController;
class HpBarController;
class Image;
class MiniGameBase;
class SceneObject;
class TextLabel;
class Transform;

// Runs a fight: its state, its rounds, the aiming phase with the knock-out meter, and the choice
// of mini-games and difficulty. Every state change is announced through OnGameStateChanged.
class GameController : public Component {
public:
    using GameStateChanged = void(GameState _newState);

    static GameController* Instance;
    static Event<GameState> OnGameStateChanged;

    // Fight state machine.
    GameState CurrentGameState = GameState::Calm;
    FighterController* PlayerFighter = nullptr;
    FighterController* EnemyFighter = nullptr;
    HpBarController* PlayerHP = nullptr;
    HpBarController* EnemyHP = nullptr;
    TextLabel* RoundText = nullptr;
    CanvasGroup* RoundCanvasGoup = nullptr;
    CanvasGroup* TimerCanvasGroup = nullptr;
    CanvasGroup* AimUIGroup = nullptr;
    CanvasGroup* BeforeFightUIGroup = nullptr;
    Canvas* BeforeFightCanvas = nullptr;
    CanvasGroup* TapToPlayGroup = nullptr;
    CanvasGroup* FightUICanvasGroup = nullptr;
    SceneObject* KOIconObj = nullptr;
    std::vector<Animator*> GlovesAnimator;
    // The hit markers beside the gloves' animators: each shows its hit's grade colour from the moment
    // the hit is earned, and GloveEmptyColor before that and at every new round.
    std::vector<Image*> GlovesImages;
    Color GloveEmptyColor;
    std::vector<TweenHandle> AllTweens;
    std::int32_t RoundNumber = 0; // 6666 marks an extra-punch fight
    SequenceHandle CurrentStartingGameCoro;

    // Aiming phase and knock-out meter.
    std::int32_t HitsCount = 3;
    std::vector<float> AimedHits;
    float PerfectBot = 0.8f;
    float GoodBot = 0.4f;
    bool AllPerfect = false;
    std::int32_t AttacksAfterAiming = 0;
    bool AimShortLock = false;
    bool ListenedToAttackMiniGame = false;
    Animator* PerfectPharaseAnimator = nullptr;
    Animator* GoodPharaseAnimator = nullptr;
    Animator* NotBadPhraseAnimator = nullptr;
    Image* FirstHitFill = nullptr;
    Image* SecondHitFill = nullptr;
    Image* ThirdHitFill = nullptr;
    Transform* StickTransform = nullptr;
    Vector2 MaxStickDamagePosY{-387.0f, 387.0f};
    Color NotBadColor, GoodColor, PerfectColor;
    TextLabel* DamageAmountText = nullptr;
    std::int32_t curDmgAmount = 0;
    Image* AimingTimerFilling = nullptr;
    TextLabel* AimingTimerText = nullptr;
    HitInfo StartedHitInfo;

    // Attack exchange.
    std::int32_t EnemyAttacksAfterAiming = 0;
    Animator* DodgePhraseAnimator = nullptr;
    Animator* VictoryPhraseAnimator = nullptr;
    Animator* DefeatPhraseAnimator = nullptr;
    Animator* FlawVictoryPhraseAnimator = nullptr;
    AttackDirections CurrentLastAttackDirection = AttackDirections::LeftToRight;

    // Mini-game selection and difficulty.
    std::vector<MiniGameBase*> AllAttackMiniGames;
    std::vector<bool> WhichAttackMiniGameUse;
    std::vector<MiniGameBase*> AllDodgeMiniGames;
    std::vector<bool> WhichDodgeMiniGameUse;
    // Dodge flags whose game the scene starts itself at the enemy's slow-motion mark (the
    // slow-motion overlay, which answers through ContinueAfterSlow) instead of a list entry.
    std::vector<bool> DodgeFlagsStartedByScene;
    std::vector<SceneObject*> SelectedAttackMiniGamesBorders;
    std::vector<SceneObject*> SelectedDodgeMiniGamesBorders;
    std::vector<SceneObject*> SelectedDifficulties;
    SceneObject* GridMiniGamesParent = nullptr;
    DifficultyLevels CurrentMiniGamesDifficulty = DifficultyLevels::Normal;
    bool ListenedToDodgeMiniGame = false;

    void CreateCharacters();
    void TapToPlayClick();
    void StartNewGame();
    void RevivePlayer();
    void NewRound();

    void StartAiming();
    void AttackMiniGameCurrentResult(MiniGameResults _result);
    void FinishAiming();

    void OnOffMinigamesGrid();
    void ChangeDifficultyLevel(int _value);
    void SwitchToAttackMiniGameNUM(int _val);
    void SwitchToDodgeMiniGameNUM(int _val);
    // True when dodge flag i has a game behind it: a list entry or a game the scene starts.
    bool DodgeFlagHasGame(std::size_t i) const;

    // Attack exchange: called back by the fighters' animation marks and by the dodge mini-games.
    void PlayerAttacked(int _DamageDirection) { PlayerPerformedHIT(_DamageDirection); }
    void EnemyAttacked(int _DamageDirection);
    void PlayerStartedSlowMo();
    void FightersSlowMo();
    void FinishingHitBy_Player(FinishAttackTargets _target);
    void FinishingHitBy_Enemy(FinishAttackTargets _target);
    void FinishedFinishingMove();
    void StartGlobalSlowMo();
    void GlobalSpeedToNormal();
    void DodgeMiniGameResult(MiniGameResults _result);
    void ContinueAfterSlow(bool _Dodged);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetState(GameState state);
    bool IsBonusLevel() const;
    Sequence StartingGameCoro();
    void KillRoundTweens();

    void ListenToAttackStage(bool _listen);
    void StartCurrentAttackMiniGame();
    void CloseCurrentAttackMiniGame();
    void UpdateKOMeter();
    void ResetKOMeter();
    void CheckAttackTimeOut();
    void CheckAttackCount();
    MiniGameResults GradeOfHit(float entry) const;
    void RefreshGloves();
    // Every glove back to its empty look: the hits it showed belong to a round that is over.
    void ClearGloves();

    void StartPlayerAttack();
    void PlayerPerformedHIT(int _DamageDirection);
    void CheckEnemyAttack();
    void AllFinishedAttacking() { NewRound(); }
    void OneDead();
    void SetToVictory();
    void PlayPhrase(Animator* phrase);
    void HidePhrase(Animator* phrase);
    void StartNextEnemyBlow();

    void RefreshDifficultiesSelection();
    void RefreshViewSelectedAttack();
    void RefreshViewSelectedDodge();
    void ListenToDodgeStage(bool _listen);
    void StartCurrentDodgeMiniGame();
    void CloseCurrentDodgeMiniGame();
    bool AnySelectedDodgeGame() const;
};

} // namespace ringside
