/*
 * Turns what the running game shows into one Row per decided fight. Two subscriptions made in the
 * constructor bring state changes and log lines, while BeforeFrame samples the saves, the player's
 * bar and the aimed hits, which no event reports. A "StartNewGame" line closes the previous row
 * and opens the next, the handlers add to that open row, and Victory or Defeat marks it decided.
 * The row stays open after the decision, so that a revival, the reward coins and late videos still
 * reach it. It is stored at the next fight's start or by Finish.
 */
#include "app/FightLog.h"

#include "core/GameController.h"
#include "core/HpBarController.h"
#include "minigames/MiniGameBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/OutputFile.h"
#include "saves/PlayerSaves.h"

#include <fmt/format.h>

#include <charconv>

namespace ringside {

// The column order must match the argument order in Format, because nothing else ties the two
// together.
const char* FightLog::Header() {
    return "fight,level,bonus,result,extra_punch,rounds,hits_perfect,hits_good,hits_normal,hits_timed_out,"
           "player_dodges,enemy_dodges,coins_before,coins_after,health_level,power_level,upgrades_coins,"
           "upgrades_video,coins_spent,videos_watched,game_seconds,enemy_blows,damage_taken,player_max_"
           "health,"
           "clock_seconds";
}

std::string FightLog::Format(const Row& r) {
    // Hits is indexed by grade, Normal first, while the columns go from perfect down to normal and
    // then timed out, hence the order 2, 1, 0, 3.
    return fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.3f},{},{},{},{:.3f}",
                       r.Fight, r.Level, r.Bonus ? 1 : 0, r.Result, r.ExtraPunch ? 1 : 0, r.Rounds, r.Hits[2],
                       r.Hits[1], r.Hits[0], r.Hits[3], r.PlayerDodges, r.EnemyDodges, r.CoinsBefore,
                       r.CoinsAfter, r.HealthLevel, r.PowerLevel, r.UpgradesCoins, r.UpgradesVideo,
                       r.CoinsSpent, r.VideosWatched, r.GameSeconds, r.EnemyBlows, r.DamageTaken,
                       r.PlayerMaxHealth, r.ClockSeconds);
}

FightLog::FightLog(OutputFile* file) : file_(file) {
    // Both callbacks capture this object, so their tokens are kept for the destructor to remove
    // them.
    stateToken_ = GameController::OnGameStateChanged.Add([this](GameState state) { OnState(state); });
    sinkToken_ = Log::AddSink([this](const LogLine& line) { OnLogLine(line.Message); });
    if (file_) {
        file_->Append(std::string(Header()) + "\n");
    }
}

FightLog::~FightLog() {
    GameController::OnGameStateChanged.Remove(stateToken_);
    Log::RemoveSink(sinkToken_);
}

int FightLog::CurrentLevel() {
    return PlayerSaves::Instance ? PlayerSaves::Instance->CurrentUserInfo.CompanyLevel.Get() : 0;
}

void FightLog::BeforeFrame(World& world) {
    // Kept for the event handlers, which get no world of their own and read the game clock from
    // it.
    world_ = &world;
    const PlayerSaves* saves = PlayerSaves::Instance;
    if (saves == nullptr) {
        return;
    }
    const UserInfo& info = saves->CurrentUserInfo;
    const int health = info.HealthLevel.Get(), power = info.PowerLevel.Get(), coins = info.Coins.Get();
    // The levels start at -1, so the first frame with saves only sets the baseline and counts
    // nothing as bought.
    if (health_ >= 0) {
        // An upgrade that took coins was bought with them; one that took none was paid by a video.
        const int bought = (health - health_) + (power - power_);
        // For example, health level 3 to 4 with coins 500 to 380 adds one coin upgrade and 120
        // spent; with the coins unchanged it adds one video upgrade.
        if (bought > 0 && coins < coins_) {
            pendingCoinsUpgrades_ += bought;
            pendingSpent_ += coins_ - coins;
        } else if (bought > 0) {
            pendingVideoUpgrades_ += bought;
        }
    }
    health_ = health;
    power_ = power;
    coins_ = coins;

    GameController* gc = GameController::Instance;
    if (gc == nullptr) {
        return;
    }
    // Read again each frame so that a refilled bar is noticed; -1 makes PlayerDamageLine refuse
    // every line.
    playerHealth_ = gc->PlayerHP ? gc->PlayerHP->CurrentHP : -1;
    for (MiniGameBase* game : gc->AllAttackMiniGames) {
        // Each mini-game is subscribed to once, however many frames list it.
        if (game && std::find(watchedGames_.begin(), watchedGames_.end(), game) == watchedGames_.end()) {
            watchedGames_.push_back(game);
            game->OnFinished.Add([this](MiniGameResults result) { lastAttackResult_ = result; }, game);
        }
    }
    // Each counted hit adds one aimed entry while aiming; the attacks use them up afterwards.
    const bool aiming =
        gc->CurrentGameState == GameState::Aiming || gc->CurrentGameState == GameState::AimingFinishedDelay;
    // Outside aiming the counter follows the list's size, so the loop below finds nothing new.
    // While aiming, a list shorter than the counter is a fresh one and is counted from its start:
    // with 3 seen and 1 entry now, that entry is still graded.
    if (!aiming || gc->AimedHits.size() < aimedSeen_) {
        aimedSeen_ = aiming ? 0 : gc->AimedHits.size();
    }
    for (; aimedSeen_ < gc->AimedHits.size(); ++aimedSeen_) {
        if (!open_) {
            continue;
        }
        const float value = gc->AimedHits[aimedSeen_];
        // A value equal to neither the perfect nor the good one is a normal or a timed-out hit,
        // and only the last mini-game result tells these two apart.
        const MiniGameResults grade = value == gc->PerfectBot                      ? MiniGameResults::Perfect
                                      : value == gc->GoodBot                       ? MiniGameResults::Good
                                      : lastAttackResult_ == MiniGameResults::None ? MiniGameResults::None
                                                                                   : MiniGameResults::Normal;
        open_->Hits[static_cast<int>(grade)] += 1;
    }
}

// A health bar that takes damage logs its new value, before it stops at zero: the player's when the
// player's bar now shows it and showed more before.
bool FightLog::PlayerDamageLine(const std::string& line, int& damage) {
    const GameController* gc = GameController::Instance;
    if (!gc || !gc->PlayerHP || line.empty() || line.find_first_not_of("-0123456789") != std::string::npos) {
        return false;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The end check refuses text such as "12-3", which passes the character filter but is only
    // partly a number.
    if (ec != std::errc() || end != line.data() + line.size() || playerHealth_ < 0 ||
        value >= playerHealth_) {
        return false;
    }
    const int shown = gc->PlayerHP->CurrentHP;
    // With 30 last seen, the line "-15" and a bar now at 0 give a damage of 45. A line "12" while
    // the player's bar shows 30 belongs to another bar.
    if (shown != value && !(value < 0 && shown == 0)) {
        return false;
    }
    damage = playerHealth_ - value;
    // Updated at once, so a second blow in the same frame is measured from the new value.
    playerHealth_ = shown;
    return true;
}

void FightLog::OnLogLine(const std::string& line) {
    if (int damage = 0; open_ && PlayerDamageLine(line, damage)) {
        open_->EnemyBlows += 1;
        open_->DamageTaken += damage;
        return;
    }
    if (line == "RevivePlayer") {
        reviving_ = true;
    } else if (line == "StartNewGame") {
        // A revival continues the same row: clearing the decision lets the next Victory or Defeat
        // overwrite the first result.
        if (reviving_ && open_) {
            open_->ExtraPunch = true;
            decided_ = false;
        } else {
            // Must come before the new row is numbered, since the number is taken from the rows
            // already stored.
            Close();
            const UserInfo* info = PlayerSaves::Instance ? &PlayerSaves::Instance->CurrentUserInfo : nullptr;
            Row row;
            row.Fight = static_cast<int>(rows_.size()) + 1;
            row.Level = CurrentLevel();
            row.Bonus = PlayerSaves::Instance &&
                        PlayerSaves::Instance->CurrentGeneralConfig.CurrentBalanceConfig.IsItBonusLevel();
            row.CoinsBefore = info ? info->Coins.Get() : 0;
            row.HealthLevel = info ? info->HealthLevel.Get() : 0;
            row.PowerLevel = info ? info->PowerLevel.Get() : 0;
            row.UpgradesCoins = pendingCoinsUpgrades_;
            row.UpgradesVideo = pendingVideoUpgrades_;
            row.CoinsSpent = pendingSpent_;
            pendingCoinsUpgrades_ = pendingVideoUpgrades_ = pendingSpent_ = 0;
            row.StartSeconds = world_ ? world_->Time() : 0.0;
            const GameController* gc = GameController::Instance;
            row.PlayerMaxHealth = gc && gc->PlayerHP ? gc->PlayerHP->MaxHP : 0;
            open_ = row;
            decided_ = false;
        }
        reviving_ = false;
    } else if (!open_) {
        return;
    } else if (line == "PlayerFighter DODGE") {
        open_->PlayerDodges += 1;
        open_->EnemyBlows += 1;
    } else if (line == "ENEMY DODGE") {
        open_->EnemyDodges += 1;
    }
}

void FightLog::OnState(GameState state) {
    if (!open_) {
        return;
    }
    if (state == GameState::Countdown) {
        open_->Rounds += 1;
    } else if (state == GameState::Victory || state == GameState::Defeat) {
        open_->Result = state == GameState::Victory ? "won" : "lost";
        open_->ClockSeconds = world_ ? world_->Time() : 0.0;
        // StartSeconds survives a revival: a fight begun at 40, lost at 95 and won at 120 lasts 80
        // seconds.
        open_->GameSeconds = open_->ClockSeconds - open_->StartSeconds;
        decided_ = true;
    } else if (state == GameState::Calm && decided_ && !reviving_) {
        open_->CoinsAfter = PlayerSaves::Instance ? PlayerSaves::Instance->CurrentUserInfo.Coins.Get() : 0;
        ++settled_;
    }
}

void FightLog::OnVideoFinished(const std::string&, ShowResult result) {
    if (open_ && result == ShowResult::Finished) {
        open_->VideosWatched += 1;
    }
}

void FightLog::Close() {
    // A fight left without a decision is dropped and its number goes to the next one.
    if (!open_ || !decided_) {
        open_.reset();
        return;
    }
    // Stored in memory first, so a failed write loses only the line in the file.
    rows_.push_back(*open_);
    if (file_ && file_->Append(Format(*open_) + "\n")) {
        ++written_;
    }
    open_.reset();
}

void FightLog::Finish() {
    Close();
}

} // namespace ringside
