#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The game's shared vocabulary. Values are part of the stored-data and asset contract: gaps are real.
namespace ringside {

enum class GameState : std::int32_t {
    Calm = 0,
    Countdown = 1,
    Aiming = 2,
    AimingFinishedDelay = 3,
    PlayerAttack = 4,
    EnemyAttack = 5,
    Victory = 6,
    Defeat = 7,
};

// A larger value is a better grade; None lies outside the scale.
enum class MiniGameResults : std::int32_t { Normal = 0, Good = 1, Perfect = 2, None = 3 };

enum class DifficultyLevels : std::int32_t {
    SuperEasy = 0,
    Easy = 1,
    Normal = 2,
    Hard = 3,
    VeryHard = 4,
    Impossible = 5,
};

enum class AttackDirections : std::int32_t { LeftToRight = 0, RightToLeft = 1 };

enum class FinishAttackTargets : std::int32_t { Head = 0, Head_Horizontal = 1 };

// Written to a fighter animator's "State" before "ChangeState" fires. 1, 4 and 5 belong to no member.
enum class FighterAnimStates : std::int32_t {
    Idle = 0,
    GetDamage = 2,
    Death = 3,
    Dodge = 6,
    InstantIdle = 7,
    FinishingMove = 8,
    Stunned = 9,
    Victory = 10,
};

enum class SceneNames : std::int32_t { Game = 0, FirstScene = 1, Menu = 2 };

// The member name is the storage key.
enum class SaveEnums : std::int32_t {
    FirstEnter = 0,
    MusicOn = 1,
    SoundsOn = 2,
    HealthLevel = 3,
    PowerLevel = 4,
    Coins = 5,
    TimeInGame = 6,
    UserName = 7,
    CompanyLevel = 8,
    DamageRecord = 9,
    VibrationOn = 10,
};

// The member name is the sound's name in the audio layer.
enum class SoundNames : std::int32_t {
    FistHit = 0,
    MaleAttack = 1,
    MaleGetDamage = 2,
    MaleDodge = 3,
    MaleDeath = 4,
    FallSound = 5,
    Swoosh = 6,
    Upgrade = 7,
    Click = 8,
    WinCheers = 9,
    LooseCheers = 10,
    HahaCheers = 11,
    OpenChest = 12,
    DropChest = 13,
    Fanfar = 14,
};

enum class AdVariants : std::int32_t {
    JustSkipped = 0,
    RewardedCoins = 1,
    RewardedBonus = 2,
    RewardedPlusPunch = 3,
    RewardedArmor = 4,
    RewardedDoubleDamage = 5,
    UpgradeHP = 6,
    UpgradePower = 7,
};

// The member name is the term handed to the localisation layer.
enum class LocalizationKeys : std::int32_t {
    Level = 0,
    Perfect_phrase = 1,
    Good_phrase = 2,
    Normal_phrase = 3,
    Dodge_phrase = 4,
    Victory_phrase = 5,
    Defeat_phrase = 6,
    KOVictory_phrase = 7,
    LevelUp_phrase = 8,
    Round_phrase = 9,
    Health_upgrade = 10,
    Power_upgrade = 11,
    Health_upgrade_desc = 12,
    Power_upgrade_desc = 13,
    WatchAD_desc = 14,
    YouWin_window = 15,
    Reward_window = 16,
    Getx5 = 17,
    YouLoose_window = 18,
    NoThx = 19,
    PlusOnePunch = 20,
    SwipeToDodge = 21,
    PowerTest = 22,
    TopRecord = 23,
    Bonus = 24,
    ExtraPunch = 25,
    Take = 26,
    WaitTillAdReady = 27,
};

// Member names as text: the storage key, the sound name and the localisation term.
std::string_view ToKey(SaveEnums key);
std::string_view ToSoundName(SoundNames sound);
std::string_view ToTerm(LocalizationKeys term);

// Names of the other enumerations, for logs and data files.
std::string_view ToName(GameState state);
std::string_view ToName(MiniGameResults result);
std::string_view ToName(DifficultyLevels level);
std::string_view ToName(AdVariants variant);
std::string_view ToName(SceneNames scene);

// Reverse lookups for data files; nullopt for a name that is no member.
std::optional<DifficultyLevels> DifficultyLevelFromName(std::string_view name);
std::optional<SceneNames> SceneNameFromName(std::string_view name);

// The animator state a raw value stands for, or nullopt for 1, 4, 5 and anything outside the set.
std::optional<FighterAnimStates> FighterAnimStateFromValue(std::int32_t value);

} // namespace ringside
