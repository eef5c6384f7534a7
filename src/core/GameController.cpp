/*
 * Runs a fight as a chain of states: the waiting screen, the round's announcement, aiming, the
 * player's blows, the enemy's blows, and victory or defeat. Steps hand over to each other through
 * tweens, delays and one coroutine, so much of the order lies in callbacks. Aiming collects graded
 * hits in AimedHits, and StartPlayerAttack takes them out one by one. PlayerPerformedHIT and
 * EnemyAttacked settle a landed blow and either start the next one or end the series. The
 * DodgeNextAttack flags carry a dodge decided in slow motion to the moment the blow lands.
 */
#include "core/GameController.h"

#include "core/HpBarController.h"
#include "fighters/FighterController.h"
#include "minigames/SwipeMiniGame.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "presentation/CameraContoller.h"
#include "presentation/SoundController.h"
#include "progression/AutomatScript.h"
#include "progression/ProgressionBridge.h"
#include "saves/PlayerSaves.h"

#include <string>

namespace ringside {

GameController* GameController::Instance = nullptr;
Event<GameState> GameController::OnGameStateChanged;

namespace {
// A marker rather than a count: while RoundNumber holds it, StartNewGame does not reset the number
// and NewRound does not raise it. CreateCharacters clears it with the next fight.
constexpr std::int32_t kExtraPunchRound = 6666;

void SetGroupAlpha(CanvasGroup* group, float alpha) {
    group->SetAlpha(alpha);
}

std::string Translate(LocalizationKeys term) {
    return Localization::Instance().Translate(ToTerm(term));
}
} // namespace

void GameController::OnCreate() {
    Instance = this;
    GetWorld().SetTargetFrameRate(60);
}

void GameController::OnStart() {
    RefreshViewSelectedAttack();
    RefreshViewSelectedDodge();
    RefreshDifficultiesSelection();
    CreateCharacters();
}

void GameController::OnDestroy() {
    // Only the controller that Instance points to clears it, so an old one destroyed after its
    // successor was created does not wipe out the new pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// The field is set before the event is raised, so a listener that reads CurrentGameState sees the
// new state. The event is raised even when the state stays the same.
void GameController::SetState(GameState state) {
    CurrentGameState = state;
    OnGameStateChanged.Raise(state);
}

bool GameController::IsBonusLevel() const {
    return PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.IsItBonusLevel();
}

// Reaches only the tweens put into AllTweens. The fades of the pre-fight interface and the
// announcement's fade-out are not in that list and run on.
void GameController::KillRoundTweens() {
    for (TweenHandle& tween : AllTweens) {
        tween.Kill();
    }
    AllTweens.clear();
}

// Sets up a whole new fight with full reset of round and health bars, and ends on the waiting
// screen in Calm. OnStart uses it for the first fight and TapToPlayClick after a finished one.
void GameController::CreateCharacters() {
    RoundNumber = 0;
    PlayerHP->Reset();
    EnemyHP->Reset();
    PlayerFighter->Create();
    EnemyFighter->Create();
    PlayerFighter->SetIdleAnim();
    EnemyFighter->SetIdleAnim();
    SetState(GameState::Calm);
    ClearGloves(); // the waiting screen shows none of the last fight's hits
    AimUIGroup->SetAlpha(0.0f);
    RoundCanvasGoup->SetAlpha(0.0f);
    FightUICanvasGroup->SetAlpha(1.0f);
    TapToPlayGroup->Object().SetShown(true);
    TapToPlayGroup->SetAlpha(1.0f);
    CameraContoller::Instance->ToNormalInstant();
    // StartNewGame disables this canvas when its fade-out completes, so it has to be enabled again
    // for the fade-in to be seen.
    BeforeFightCanvas->SetEnabled(true);
    CanvasGroup* group = BeforeFightUIGroup;
    StartTween(0.0f, 1.0f, 0.5f, [group](float a) { SetGroupAlpha(group, a); });
}

// After a finished fight a tap only brings back the waiting screen; it takes another tap to start
// fighting.
void GameController::TapToPlayClick() {
    if (CurrentGameState == GameState::Victory || CurrentGameState == GameState::Defeat) {
        CreateCharacters();
    } else {
        StartNewGame();
    }
}

void GameController::StartNewGame() {
    Log::Info("StartNewGame");
    AimUIGroup->SetAlpha(0.0f);
    CanvasGroup* group = BeforeFightUIGroup;
    Canvas* canvas = BeforeFightCanvas;
    // The canvas is switched off in the completion callback, since disabling it at once would cut
    // the half-second fade.
    StartTween(1.0f, 0.0f, 0.5f, [group](float a) { SetGroupAlpha(group, a); }).OnComplete([canvas] {
        canvas->SetEnabled(false);
    });
    TapToPlayGroup->Object().SetShown(false);
    if (RoundNumber != kExtraPunchRound) {
        RoundNumber = 0;
    }
    NewRound();
}

// Rebuilds the fighters and goes straight into an extra round without the waiting screen. Unlike
// CreateCharacters, it does not reset the two health bars itself.
void GameController::RevivePlayer() {
    Log::Info("RevivePlayer");
    PlayerFighter->Create();
    EnemyFighter->Create();
    PlayerFighter->SetIdleAnim();
    EnemyFighter->SetIdleAnim();
    CameraContoller::Instance->ToNormalInstant();
    SetState(GameState::Calm);
    // Has to be set before StartNewGame, which would otherwise put the round number back to 0.
    RoundNumber = kExtraPunchRound;
    StartNewGame();
}

// Clears what the last round left behind, then announces the new one. Aiming does not begin here:
// the fade-in's completion starts StartingGameCoro, which leads on to StartAiming.
void GameController::NewRound() {
    CameraContoller::Instance->WindCameraToDefault();
    PlayerFighter->WindAlphaToOne();
    AllPerfect = false;
    SetState(GameState::Countdown);
    // Shows the knock-out icon again, so it has to run before the bonus level hides that icon
    // below.
    ResetKOMeter();
    // A round opened while another is still being announced replaces it.
    StopSequence(CurrentStartingGameCoro);
    CurrentStartingGameCoro = SequenceHandle();
    AimedHits.clear();
    // Must come before the announcement's fade-in is added to AllTweens, or that new tween would
    // be killed with the old ones.
    KillRoundTweens();
    ClearGloves();
    // The last blow's DODGE! does not carry over into the next round's announcement.
    HidePhrase(DodgePhraseAnimator);
    AimUIGroup->SetAlpha(0.0f);
    // An ordinary fight enters with 0 and is announced as round 1; the extra punch keeps its
    // marker.
    if (RoundNumber != kExtraPunchRound) {
        RoundNumber += 1;
    }
    RoundText->Text = FormatText("{} {}", Translate(LocalizationKeys::Round_phrase), RoundNumber);
    if (IsBonusLevel()) {
        RoundText->Text = Translate(LocalizationKeys::Bonus);
        KOIconObj->SetShown(false);
    }
    // Tested after the bonus level, so the extra punch text wins when both apply.
    if (RoundNumber == kExtraPunchRound) {
        RoundText->Text = Translate(LocalizationKeys::ExtraPunch);
    }
    CanvasGroup* group = RoundCanvasGoup;
    AllTweens.push_back(
        StartTween(0.0f, 1.0f, 0.3f, [group](float a) { SetGroupAlpha(group, a); }).OnComplete([this] {
            CurrentStartingGameCoro = StartSequence(StartingGameCoro());
        }));
}

// Holds the announcement for 0.5 s and fades it for 0.3 s. With the 0.3 s fade-in before it,
// aiming begins about 1.1 s after NewRound. NewRound and FinishAiming stop this sequence through
// its handle.
Sequence GameController::StartingGameCoro() {
    TimerCanvasGroup->SetAlpha(0.0f);
    co_await Seconds(0.5);
    AimUIGroup->SetAlpha(1.0f);
    CanvasGroup* round = RoundCanvasGoup;
    TweenHandle announcementFadeOut =
        StartTween(1.0f, 0.0f, 0.3f, [round](float a) { SetGroupAlpha(round, a); });
    CameraContoller::Instance->WindCameraToCharacter();
    if (IsBonusLevel()) {
        CameraContoller::Instance->WindCameraToAutomat();
        CanvasGroup* fight = FightUICanvasGroup;
        // This fade outlasts the announcement's by 0.2 s and so runs on into aiming; being in
        // AllTweens, it is stopped when aiming ends.
        AllTweens.push_back(StartTween(1.0f, 0.0f, 0.5f, [fight](float a) { SetGroupAlpha(fight, a); }));
    } else {
        CameraContoller::Instance->WindCameraToCharacter();
    }
    PlayerFighter->WindAlphaToZero();
    co_await announcementFadeOut;
    StartAiming();
}

// ---- Aiming phase and knock-out meter ----

void GameController::StartAiming() {
    Log::Info("StartAiming");
    // The state comes first because AttackMiniGameCurrentResult accepts no hit outside Aiming, and
    // listening comes before the start so that an immediate result is heard.
    SetState(GameState::Aiming);
    AimingTimerFilling->SetFillAmount(1.0f);
    ListenToAttackStage(true);
    StartCurrentAttackMiniGame();
}

// Subscribes to the whole list, not only to the selected games. There is no check for an existing
// subscription as in ListenToDodgeStage, which is why the result handler turns listening off
// before turning it on again. With an empty list the flag stays as it was.
void GameController::ListenToAttackStage(bool _listen) {
    if (AllAttackMiniGames.empty()) {
        return;
    }
    for (MiniGameBase* game : AllAttackMiniGames) {
        if (_listen) {
            game->OnFinished.Add(this, &GameController::AttackMiniGameCurrentResult);
        } else {
            game->OnFinished.Remove(this, &GameController::AttackMiniGameCurrentResult);
        }
    }
    ListenedToAttackMiniGame = _listen;
}

// Games and flags are paired by index; a game beyond the end of the flag list counts as not
// selected.
void GameController::StartCurrentAttackMiniGame() {
    for (std::size_t i = 0; i < AllAttackMiniGames.size(); ++i) {
        if (i < WhichAttackMiniGameUse.size() && WhichAttackMiniGameUse[i]) {
            AllAttackMiniGames[i]->StartAction();
        }
    }
}

void GameController::CloseCurrentAttackMiniGame() {
    for (std::size_t i = 0; i < AllAttackMiniGames.size(); ++i) {
        if (i < WhichAttackMiniGameUse.size() && WhichAttackMiniGameUse[i]) {
            AllAttackMiniGames[i]->Close();
        }
    }
}

// Takes one graded hit per started mini-game. With HitsCount at 3, the first two results start
// another game and the third closes it and ends aiming.
void GameController::AttackMiniGameCurrentResult(MiniGameResults _result) {
    ListenToAttackStage(false);
    if (AimShortLock || CurrentGameState != GameState::Aiming ||
        AimedHits.size() >= static_cast<std::size_t>(HitsCount)) {
        return;
    }
    // An ordinary hit is stored as 0 and the others as the threshold of their grade, so that
    // GradeOfHit later returns the same grade from the number alone.
    float value = 0.0f;
    if (_result == MiniGameResults::Good) {
        GoodPharaseAnimator->ChangeState(1);
        value = GoodBot;
    } else if (_result == MiniGameResults::Perfect) {
        Log::Info("!!!PERFECT!!!");
        PerfectPharaseAnimator->ChangeState(1);
        value = PerfectBot;
    } else {
        NotBadPhraseAnimator->ChangeState(1);
    }
    AimedHits.push_back(value);
    UpdateKOMeter();
    RefreshGloves();
    if (AimedHits.size() < static_cast<std::size_t>(HitsCount)) {
        ListenToAttackStage(true);
        StartCurrentAttackMiniGame();
    } else {
        CloseCurrentAttackMiniGame();
        FinishAiming();
    }
}

// Perfect is tested first because its entries also pass the Good threshold. This needs 0 < GoodBot
// < PerfectBot; otherwise stored hits would come back with another grade.
MiniGameResults GameController::GradeOfHit(float entry) const {
    if (entry >= PerfectBot) {
        return MiniGameResults::Perfect;
    }
    if (entry >= GoodBot) {
        return MiniGameResults::Good;
    }
    return MiniGameResults::Normal;
}

void GameController::ClearGloves() {
    for (Animator* glove : GlovesAnimator) {
        glove->ChangeState(0);
    }
    for (Image* glove : GlovesImages) {
        glove->Tint = GloveEmptyColor;
    }
}

// Gloves beyond the hits made so far get the empty colour: after two hits the third glove stays
// empty.
void GameController::RefreshGloves() {
    for (std::size_t k = 0; k < GlovesImages.size(); ++k) {
        Color color = GloveEmptyColor;
        if (k < AimedHits.size()) {
            const MiniGameResults grade = GradeOfHit(AimedHits[k]);
            color = grade == MiniGameResults::Perfect ? PerfectColor
                    : grade == MiniGameResults::Good  ? GoodColor
                                                      : NotBadColor;
        }
        GlovesImages[k]->Tint = color;
    }
}

// Rebuilds the meter from all hits each time, starting the damage sum at zero, so a repeated call
// does not count a hit twice. Only the first three hits have a segment and enter the sum.
void GameController::UpdateKOMeter() {
    const BalanceConfig& balance = PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig;
    curDmgAmount = 0;
    Vector3 stick = StickTransform->LocalPosition;
    Image* segments[3] = {FirstHitFill, SecondHitFill, ThirdHitFill};
    float previous = 0.0f;
    for (std::size_t k = 0; k < 3 && k < AimedHits.size(); ++k) {
        const MiniGameResults grade = GradeOfHit(AimedHits[k]);
        curDmgAmount += balance.GetPlayerDamage(grade);
        Image* segment = segments[k];
        float share = 0.15f;
        if (grade == MiniGameResults::Perfect) {
            segment->Tint = PerfectColor;
            share = 0.34f;
        } else if (grade == MiniGameResults::Good) {
            segment->Tint = GoodColor;
            share = 0.25f;
        } else {
            segment->Tint = NotBadColor;
        }
        // Each segment is filled up to the running total, not just by its own share. Perfect, Good
        // and Normal give 0.34, 0.59 and 0.74.
        segment->SetFillAmount(previous + share);
        previous = segment->FillAmount();
        // Linear between two heights: MaxStickDamagePosY.x belongs to an empty meter and .y to a
        // full one, so a fill of 0.5 puts the stick halfway.
        stick.y =
            MaxStickDamagePosY.x + (MaxStickDamagePosY.y - MaxStickDamagePosY.x) * segment->FillAmount();
        StickTransform->LocalPosition = stick;
    }
    // Only three Perfect hits get here, as 3 x 0.34 passes 1; two Perfect and one Good stop at
    // 0.93. ResetKOMeter shows the stick again.
    if (ThirdHitFill->FillAmount() >= 1.0f) {
        StickTransform->Owner().SetShown(false);
    }
    if (IsBonusLevel() && EnemyFighter->CurrentAutomat) {
        EnemyFighter->CurrentAutomat->UpdateInfo(
            FirstHitFill->FillAmount(), FirstHitFill->Tint, SecondHitFill->FillAmount(), SecondHitFill->Tint,
            ThirdHitFill->FillAmount(), ThirdHitFill->Tint, curDmgAmount);
    }
    DamageAmountText->Text = std::to_string(curDmgAmount);
}

void GameController::ResetKOMeter() {
    FirstHitFill->SetFillAmount(0.0f);
    SecondHitFill->SetFillAmount(0.0f);
    ThirdHitFill->SetFillAmount(0.0f);
    StickTransform->Owner().SetShown(true);
    StickTransform->LocalPosition = {StickTransform->LocalPosition->x, MaxStickDamagePosY.x, 0.0f};
    DamageAmountText->Text =
        std::to_string(0); // assigning the literal trips a false -Wrestrict in g++ 12 -O3
    KOIconObj->SetShown(true);
}

// Does its work only when aiming ends while a result is still awaited. After the last hit the
// handler has already unsubscribed and closed the game, so nothing is closed twice.
void GameController::CheckAttackTimeOut() {
    if (ListenedToAttackMiniGame) {
        ListenToAttackStage(false);
        CloseCurrentAttackMiniGame();
    }
}

// Leaves aiming in two steps: after 0.5 s the view returns to the ring and the state becomes
// PlayerAttack, and 0.5 s later the first blow starts.
void GameController::FinishAiming() {
    CheckAttackTimeOut();
    StopSequence(CurrentStartingGameCoro);
    CurrentStartingGameCoro = SequenceHandle();
    SetState(GameState::AimingFinishedDelay);
    Log::Info("FinishAiming");
    AimingTimerText->Text = "FINISHED!";
    // Stops running fades now, so that they cannot overwrite the alpha values set in the delayed
    // step.
    KillRoundTweens();
    StartDelay(0.5f, [this] {
        RoundCanvasGoup->SetAlpha(0.0f);
        TimerCanvasGroup->SetAlpha(0.0f);
        CameraContoller::Instance->WindCameraToDefault();
        PlayerFighter->WindAlphaToOne();
        AimUIGroup->SetAlpha(0.0f);
        SetState(GameState::PlayerAttack);
        // Has to run before StartPlayerAttack, which relies on the number of blows counted here.
        CheckAttackCount();
        StartDelay(0.5f, [this] { StartPlayerAttack(); });
    });
}

// Judges only the hits that were made, so a single Perfect hit also sets AllPerfect. With no hits
// it stays false, as NewRound left it.
void GameController::CheckAttackCount() {
    if (AimedHits.empty()) {
        return;
    }
    AttacksAfterAiming = static_cast<std::int32_t>(AimedHits.size());
    AllPerfect = true;
    for (float hit : AimedHits) {
        if (hit < PerfectBot) {
            AllPerfect = false;
        }
    }
}

// ---- Mini-game selection and difficulty ----

void GameController::OnOffMinigamesGrid() {
    Log::Info("OnOffMinigamesGrid");
    GridMiniGamesParent->SetShown(!GridMiniGamesParent->IsVisibleInScene());
}

void GameController::ChangeDifficultyLevel(int _value) {
    CurrentMiniGamesDifficulty = static_cast<DifficultyLevels>(_value);
    RefreshDifficultiesSelection();
}

void GameController::RefreshDifficultiesSelection() {
    for (SceneObject* marker : SelectedDifficulties) {
        marker->SetShown(false);
    }
    // A negative level becomes a huge index here, so the one comparison covers both ends of the
    // range and no marker is shown.
    const auto index = static_cast<std::size_t>(CurrentMiniGamesDifficulty);
    if (index < SelectedDifficulties.size()) {
        SelectedDifficulties[index]->SetShown(true);
    }
}

namespace {
// An index outside the flag list changes nothing: a grid button wired to a missing entry must not
// leave the fight with no mini-game in use.
bool SwitchFlags(std::vector<bool>& flags, int index, const char* operation) {
    if (index < 0 || static_cast<std::size_t>(index) >= flags.size()) {
        Log::Warning(FormatText("{}: no mini-game entry {}", operation, index));
        return false;
    }
    // Clearing the list first leaves exactly one mini-game selected.
    std::fill(flags.begin(), flags.end(), false);
    flags[static_cast<std::size_t>(index)] = true;
    return true;
}

// All borders are hidden first, so the old choice does not stay lit. The two lists may differ in
// length, and null borders are skipped.
void ShowSelected(const std::vector<SceneObject*>& borders, const std::vector<bool>& flags) {
    for (SceneObject* border : borders) {
        if (border) {
            border->SetShown(false);
        }
    }
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] && i < borders.size() && borders[i]) {
            borders[i]->SetShown(true);
        }
    }
}
} // namespace

void GameController::SwitchToAttackMiniGameNUM(int _val) {
    Log::Info("SwitchToAttackMiniGameNUM: " + std::to_string(_val));
    if (SwitchFlags(WhichAttackMiniGameUse, _val, "SwitchToAttackMiniGameNUM")) {
        RefreshViewSelectedAttack();
    }
}

void GameController::SwitchToDodgeMiniGameNUM(int _val) {
    Log::Info("SwitchToDodgeMiniGameNUM: " + std::to_string(_val));
    if (SwitchFlags(WhichDodgeMiniGameUse, _val, "SwitchToDodgeMiniGameNUM")) {
        RefreshViewSelectedDodge();
    }
}

void GameController::RefreshViewSelectedAttack() {
    ShowSelected(SelectedAttackMiniGamesBorders, WhichAttackMiniGameUse);
}

void GameController::RefreshViewSelectedDodge() {
    ShowSelected(SelectedDodgeMiniGamesBorders, WhichDodgeMiniGameUse);
}

// Subscribes once per blow and unsubscribes once when the blow is settled, whichever way it is
// settled: a blow that no list game reports must not leave a subscription for a later report.
void GameController::ListenToDodgeStage(bool _listen) {
    if (_listen == ListenedToDodgeMiniGame) {
        return;
    }
    for (MiniGameBase* game : AllDodgeMiniGames) {
        if (!game) {
            continue; // an entry with no game behind it
        }
        if (_listen) {
            game->OnFinished.Add(this, &GameController::DodgeMiniGameResult);
        } else {
            game->OnFinished.Remove(this, &GameController::DodgeMiniGameResult);
        }
    }
    ListenedToDodgeMiniGame = _listen;
}

// Starts only games held in the list. A selected flag whose game the scene starts has no entry to
// start here, which DodgeFlagHasGame takes into account.
void GameController::StartCurrentDodgeMiniGame() {
    for (std::size_t i = 0; i < AllDodgeMiniGames.size(); ++i) {
        if (AllDodgeMiniGames[i] && i < WhichDodgeMiniGameUse.size() && WhichDodgeMiniGameUse[i]) {
            AllDodgeMiniGames[i]->StartAction();
        }
    }
}

void GameController::CloseCurrentDodgeMiniGame() {
    Log::Info("CloseCurrentDodgeMiniGame");
    for (std::size_t i = 0; i < AllDodgeMiniGames.size(); ++i) {
        if (AllDodgeMiniGames[i] && i < WhichDodgeMiniGameUse.size() && WhichDodgeMiniGameUse[i]) {
            AllDodgeMiniGames[i]->Close();
        }
    }
}

bool GameController::DodgeFlagHasGame(std::size_t i) const {
    return (i < AllDodgeMiniGames.size() && AllDodgeMiniGames[i]) ||
           (i < DodgeFlagsStartedByScene.size() && DodgeFlagsStartedByScene[i]);
}

// Tells FightersSlowMo whether a result can be expected at all. A selected flag is not enough: it
// needs a list game or a scene-started one behind it.
bool GameController::AnySelectedDodgeGame() const {
    for (std::size_t i = 0; i < WhichDodgeMiniGameUse.size(); ++i) {
        if (WhichDodgeMiniGameUse[i] && DodgeFlagHasGame(i)) {
            return true;
        }
    }
    return false;
}

} // namespace ringside

namespace ringside {

// ---- Attack exchange ----

namespace {
// Dealt instead of the graded damage on the last blow of a flawless round, so that the finishing
// move also ends an enemy with more health than the hits would take.
constexpr std::int32_t kFlawlessDamage = 999999;
constexpr int kEnemyBlowsPerRound = 3;
constexpr float kGlobalSlowMotion = 0.2f;
constexpr double kNormalPhysicsStep = 0.02;

void Sound(SoundNames name) {
    if (SoundController::Instance) {
        SoundController::Instance->PlaySound(name);
    }
}
} // namespace

// Starts one blow from the front of AimedHits. PlayerPerformedHIT calls it again after a dodge or
// a plain hit, and this loop runs until no blows are left and the enemy's turn is scheduled.
// AttacksAfterAiming must match the entries left, or front() would read an empty list.
void GameController::StartPlayerAttack() {
    if (AttacksAfterAiming <= 0) {
        PlayerFighter->FinishAttack();
        StartDelay(1.0f, [this] { CheckEnemyAttack(); });
        return;
    }
    const MiniGameResults grade = GradeOfHit(AimedHits.front());
    if (grade == MiniGameResults::Perfect) {
        PlayerFighter->StartCoolAttacking();
    } else {
        PlayerFighter->StartNormalAttacking();
    }
    PlayerFighter->AttackType = static_cast<int>(grade);
    // Damage and grade are kept aside because the entry leaves AimedHits now, while the blow lands
    // later.
    StartedHitInfo.Damage =
        PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetPlayerDamage(grade);
    StartedHitInfo.Result = grade;
    AimedHits.erase(AimedHits.begin());
    AttacksAfterAiming -= 1;
}

// A roll above the limit makes the enemy dodge. A roll of 85 dodges a Normal blow (limit 80) but
// not a Good one (limit 90). Perfect blows and those on a bonus level keep 101, which the roll
// cannot pass, so they are not dodged.
void GameController::PlayerStartedSlowMo() {
    const int r = Random::Range(0, 101);
    int limit = 101;
    if (!IsBonusLevel()) {
        if (PlayerFighter->AttackType == static_cast<int>(MiniGameResults::Normal)) {
            limit = 80;
        } else if (PlayerFighter->AttackType == static_cast<int>(MiniGameResults::Good)) {
            limit = 90;
        }
    }
    if (r <= limit) {
        return;
    }
    // Only announces the dodge; PlayerPerformedHIT reads and clears the flag when the blow lands.
    EnemyFighter->DodgeNextAttack = true;
    EnemyFighter->StartDodge();
    PlayerFighter->SetHalfSpeed();
    EnemyFighter->SetHalfSpeed();
    StartDelay(1.0f, [this] {
        PlayerFighter->ReturnNormalSpeed();
        EnemyFighter->ReturnNormalSpeed();
    });
}

void GameController::PlayerPerformedHIT(int _DamageDirection) {
    // A dodged blow is used up without damage, and the flag is cleared so that it covers this one
    // blow only.
    if (EnemyFighter->DodgeNextAttack) {
        Log::Info("ENEMY DODGE");
        PlayPhrase(DodgePhraseAnimator);
        EnemyFighter->DodgeNextAttack = false;
        Sound(SoundNames::Swoosh);
        StartPlayerAttack();
        return;
    }
    const std::int32_t damage = StartedHitInfo.Damage;
    const bool bonus = IsBonusLevel();
    const bool flawlessRound = RoundNumber == 1 && AllPerfect && !bonus;
    auto finishingMove = [this] {
        EnemyFighter->StartStunned();
        PlayerFighter->FinishAttack();
        StartDelay(0.5f, [this] {
            PlayerFighter->StartFinishingMove();
            PlayerFighter->FinishAttack();
        });
    };
    // The count was already lowered when this blow started, so 0 means it is the last: three hits
    // arrive here with 2, 1 and 0.
    if (flawlessRound && AttacksAfterAiming <= 0) {
        Log::Info("esli u enemy over mnogo HP");
        EnemyHP->GetDamage(kFlawlessDamage);
        EnemyFighter->GetDamage(_DamageDirection);
        // The series stops here because StartPlayerAttack is not called again; the same holds for
        // the two killing branches below, which drop the blows still to come.
        finishingMove();
    } else if (flawlessRound && AttacksAfterAiming > 0 && EnemyHP->CanKill(damage)) {
        Log::Info("esli eubili ranshe");
        EnemyHP->GetDamage(damage);
        EnemyFighter->GetDamage(_DamageDirection);
        finishingMove();
    } else if (EnemyHP->CanKill(damage) && !bonus) {
        // An ordinary kill. A bonus level is kept out of this branch, so its blows go on to the
        // last one even when the damage would kill.
        Log::Info("obichno ubili");
        EnemyHP->GetDamage(damage);
        PlayerFighter->FinishAttack();
        EnemyFighter->Death(_DamageDirection);
        StartDelay(1.0f, [this] {
            PlayPhrase(VictoryPhraseAnimator);
            OneDead();
        });
    } else {
        Log::Info("prosto udar");
        EnemyHP->GetDamage(damage);
        EnemyFighter->GetDamage(_DamageDirection);
        StartPlayerAttack();
    }
}

// No health is taken here: PlayerPerformedHIT dealt the killing damage before the finishing move
// began.
void GameController::FinishingHitBy_Player(FinishAttackTargets _target) {
    EnemyFighter->GetDamage_Finishing(_target);
    Sound(SoundNames::HahaCheers);
}

void GameController::FinishingHitBy_Enemy(FinishAttackTargets _target) {
    PlayerFighter->GetDamage_Finishing(_target);
}

void GameController::FinishedFinishingMove() {
    StartDelay(0.5f, [this] {
        PlayPhrase(FlawVictoryPhraseAnimator);
        OneDead();
    });
}

void GameController::StartGlobalSlowMo() {
    GetWorld().SetTimeScale(kGlobalSlowMotion);
    // The physics step shrinks with the time scale, 0.2 x 0.02 = 0.004 s, which keeps 50 physics
    // steps per real second. GlobalSpeedToNormal has to restore both values together.
    GetWorld().SetPhysicsStep(static_cast<double>(GetWorld().TimeScale()) * kNormalPhysicsStep);
}

void GameController::GlobalSpeedToNormal() {
    GetWorld().SetTimeScale(1.0f);
    GetWorld().SetPhysicsStep(kNormalPhysicsStep);
}

// On a bonus level nobody strikes back: victory is set after 2 s and its window opens 2 s later.
// OneDead is bypassed because it judges by the enemy's health, while a bonus level is won in any
// case.
void GameController::CheckEnemyAttack() {
    if (IsBonusLevel()) {
        CameraContoller::Instance->WindCameraToAutomat();
        AutomatScript* automat = EnemyFighter->CurrentAutomat;
        if (automat) {
            automat->RefillCurDamage(true);
        }
        StartDelay(0.3f, [automat] {
            if (automat) {
                automat->RefillCurDamage(true);
            }
        });
        PlayerFighter->WindAlphaToZero();
        StartDelay(2.0f, [this] {
            PlayerFighter->WindAlphaToOne();
            SetToVictory();
            StartDelay(2.0f, [] {
                if (ProgressionBridge::Instance) {
                    ProgressionBridge::Instance->OpenVictoryWindow(true);
                }
            });
        });
        return;
    }
    // Lowered by EnemyAttacked as each blow lands, so it includes the blow in progress.
    EnemyAttacksAfterAiming = kEnemyBlowsPerRound;
    if (WhichDodgeMiniGameUse.size() > 6 && WhichDodgeMiniGameUse[6]) {
        CameraContoller::Instance->WindCameraToDodge();
        PlayerFighter->WindAlphaToZero();
    }
    SetState(GameState::EnemyAttack);
    StartNextEnemyBlow();
}

void GameController::PlayPhrase(Animator* phrase) {
    phrase->ChangeState(1);
}

void GameController::HidePhrase(Animator* phrase) {
    phrase->ChangeState(0);
}

void GameController::StartNextEnemyBlow() {
    if (Random::Range(0, 100) >= 50) {
        EnemyFighter->StartCoolAttacking();
    } else {
        EnemyFighter->StartNormalAttacking();
    }
}

// Both fighters stay slow until the blow is settled by DodgeMiniGameResult or ContinueAfterSlow,
// so one of them has to follow once a game is running.
void GameController::FightersSlowMo() {
    PlayerFighter->SetSlowMoSpeed();
    EnemyFighter->SetSlowMoSpeed();
    if (SwipeMiniGame::Instance) {
        // The count drops only when a blow lands, so 1 means that the present blow is the last of
        // the series.
        SwipeMiniGame::Instance->LastHit = EnemyAttacksAfterAiming == 1;
    }
    // The word of the blow before stays no longer: the prompt of this one comes up now.
    HidePhrase(DodgePhraseAnimator);
    ListenToDodgeStage(true);
    StartCurrentDodgeMiniGame();
    if (!AnySelectedDodgeGame()) {
        // Nothing would ever report: the blow goes on at full speed instead of freezing the fight.
        Log::Warning("FightersSlowMo: no dodge mini-game behind the selected flags; the blow is not dodged");
        ListenToDodgeStage(false);
        PlayerFighter->ReturnNormalSpeed();
        EnemyFighter->ReturnNormalSpeed();
    }
}

// Only Perfect dodges; Good and Normal let the blow through. Unsubscribing comes first, so a
// report raised while the game is being closed is not taken as a second result.
void GameController::DodgeMiniGameResult(MiniGameResults _result) {
    ListenToDodgeStage(false);
    if (_result == MiniGameResults::Perfect) {
        PlayerFighter->DodgeNextAttack = true;
        PlayerFighter->StartDodge();
    } else if (PlayerSaves::Instance->IsVibrationsOn) {
        Device::Current().Vibrate();
    }
    PlayerFighter->ReturnNormalSpeed();
    EnemyFighter->ReturnNormalSpeed();
    CloseCurrentDodgeMiniGame();
}

// Settles a blow from a plain yes or no instead of a graded result. It restores the speed as
// DodgeMiniGameResult does, but neither vibrates nor closes a mini-game.
void GameController::ContinueAfterSlow(bool _Dodged) {
    ListenToDodgeStage(false); // this blow is settled: the list games' subscriptions go with it
    if (_Dodged) {
        PlayerFighter->DodgeNextAttack = true;
        PlayerFighter->StartDodge();
    }
    PlayerFighter->ReturnNormalSpeed();
    EnemyFighter->ReturnNormalSpeed();
}

void GameController::EnemyAttacked(int _DamageDirection) {
    EnemyAttacksAfterAiming -= 1;
    // The next blow is started before this one's outcome is looked at, even after the last of the
    // series. FinishAttack therefore has to come after this call, both in endOfSeries and on the
    // player's death.
    StartNextEnemyBlow();
    // Acts only on the last blow: the count goes 3, 2, 1, 0 over three blows, and at 0 the enemy
    // stops and the exchange is closed 1 s later.
    auto endOfSeries = [this] {
        if (EnemyAttacksAfterAiming > 0) {
            return;
        }
        EnemyFighter->FinishAttack();
        StartDelay(1.0f, [this] { AllFinishedAttacking(); });
    };
    if (PlayerFighter->DodgeNextAttack) {
        Log::Info("PlayerFighter DODGE");
        PlayPhrase(DodgePhraseAnimator);
        PlayerFighter->DodgeNextAttack = false;
        Sound(SoundNames::Swoosh);
        endOfSeries();
        return;
    }
    PlayerHP->GetDamage(PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.GetEnemyDamage());
    // Returns without endOfSeries, so a dead player's round is not also closed by
    // AllFinishedAttacking.
    if (PlayerHP->IsDead()) {
        EnemyFighter->FinishAttack();
        PlayerFighter->Death(_DamageDirection);
        // The fall is seen, and the defeat after it, even when the dodge view had faded the fighter.
        if (SwipeMiniGame::Instance) {
            SwipeMiniGame::Instance->CancelFadeOut();
        }
        PlayerFighter->WindAlphaToOne();
        StartDelay(1.0f, [this] {
            PlayPhrase(DefeatPhraseAnimator);
            OneDead();
        });
        return;
    }
    PlayerFighter->GetDamage(_DamageDirection);
    endOfSeries();
}

// The enemy's health alone decides the outcome, so the deadly damage must be dealt before this is
// called. The result window follows 2 s later for a defeat as well, told apart by its argument.
void GameController::OneDead() {
    if (EnemyHP->IsDead()) {
        SetToVictory();
    } else {
        SetState(GameState::Defeat);
        EnemyFighter->StartVictory();
        CameraContoller::Instance->WindCameraToDefeat();
        Sound(SoundNames::LooseCheers);
    }
    StartDelay(2.0f, [this] {
        if (ProgressionBridge::Instance) {
            ProgressionBridge::Instance->OpenVictoryWindow(EnemyHP->IsDead());
        }
    });
}

// Shared by OneDead and the bonus level. It does not open the result window; both callers schedule
// that themselves.
void GameController::SetToVictory() {
    SetState(GameState::Victory);
    PlayerFighter->StartVictory();
    CameraContoller::Instance->WindCameraToVictory();
    Sound(SoundNames::WinCheers);
}

} // namespace ringside
