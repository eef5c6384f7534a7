#pragma once

#include "core/GameEnums.h"
#include "platform/services/RewardedVideos.h"

#include <optional>
#include <string>
#include <vector>

namespace ringside {

class OutputFile;
class World;

// Watches a run from outside the game and writes one CSV row per decided fight: its level, result,
// rounds opened, the hits by grade, both fighters' dodges, the coins before and after, the upgrades
// bought before it and the videos watched. A fight lost and revived by the extra punch stays one row.
class FightLog : public RewardedVideoListener {
public:
    struct Row {
        int Fight = 0;
        int Level = 0;
        bool Bonus = false;
        std::string Result; // won or lost
        bool ExtraPunch = false;
        int Rounds = 0;
        int Hits[4] = {0, 0, 0, 0}; // Normal, Good, Perfect, None (timed out)
        int PlayerDodges = 0;
        int EnemyDodges = 0;
        int CoinsBefore = 0;
        int CoinsAfter = 0;
        int HealthLevel = 0; // at the fight's start, after the shopping before it
        int PowerLevel = 0;
        int UpgradesCoins = 0; // bought since the previous fight, paid with coins
        int UpgradesVideo = 0; // bought since the previous fight, paid by a video
        int CoinsSpent = 0;
        int VideosWatched = 0; // finished rewarded videos from the fight's start to the next fight
        double StartSeconds = 0.0;
        double GameSeconds = 0.0;  // from the fight's first round to its last decision
        int EnemyBlows = 0;        // the enemy's blows that came at the player, dodged or not
        int DamageTaken = 0;       // the damage of the blows that landed, before the bar stops at zero
        int PlayerMaxHealth = 0;   // at the fight's start
        double ClockSeconds = 0.0; // the run's game clock at the fight's last decision
    };

    static const char* Header();
    static std::string Format(const Row& row);

    // Rows go to `file` (null: kept only in memory).
    explicit FightLog(OutputFile* file);
    ~FightLog() override;
    FightLog(const FightLog&) = delete;
    FightLog& operator=(const FightLog&) = delete;

    // Before every frame.
    void BeforeFrame(World& world);
    // At the run's end: a decided fight still open is written.
    void Finish();

    const std::vector<Row>& Rows() const { return rows_; }
    // Rows that reached the file; the rest were lost to a failed write.
    int RowsWritten() const { return written_; }
    // Fights decided and settled (the reward window closed).
    int Settled() const { return settled_; }
    // The level the player stands at, from the progress in memory.
    static int CurrentLevel();

    void OnVideoReady(const std::string&) override {}
    void OnVideoStarted(const std::string&) override {}
    void OnVideoError(const std::string&) override {}
    void OnVideoFinished(const std::string& placementId, ShowResult result) override;

private:
    void OnState(GameState state);
    void OnLogLine(const std::string& line);
    bool PlayerDamageLine(const std::string& line, int& damage);
    void Close();

    OutputFile* file_;
    int written_ = 0;
    int stateToken_ = -1;
    int sinkToken_ = -1;
    World* world_ = nullptr;
    std::optional<Row> open_; // the fight in progress or decided but not yet written
    bool decided_ = false;
    bool reviving_ = false; // between RevivePlayer and the revived fight's start
    int settled_ = 0;
    std::vector<Row> rows_;
    // Progress seen on the previous frame, for the upgrades between fights.
    int health_ = -1, power_ = -1, coins_ = 0;
    int pendingCoinsUpgrades_ = 0, pendingVideoUpgrades_ = 0, pendingSpent_ = 0;
    std::size_t aimedSeen_ = 0;
    int playerHealth_ = -1; // the player's bar as last seen, to tell its damage lines from the enemy's
    MiniGameResults lastAttackResult_ = MiniGameResults::Normal;
    std::vector<const void*> watchedGames_;
};

} // namespace ringside
