/*
 * Defines the enumerations shared across the game, with functions that translate them to and from
 * text. A list macro takes another macro as X and applies it to each (member, value) pair:
 * RINGSIDE_ENUM_MEMBER turns the pairs into enumerators, and GameEnums.cpp passes its own macro to
 * the same lists to build name tables, so values and names cannot drift apart. Except for
 * FighterAnimStates, a list with a name table must run 0, 1, 2, ... in order, because names are
 * found by index. AttackDirections and FinishAttackTargets have no name table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The game's shared vocabulary. Values are part of the stored-data and asset contract: gaps are real.
// Each enumeration is written once, as a list of (member, value) that also gives its names in text.
#define RINGSIDE_ENUM_MEMBER(name, value) name = value,

namespace ringside {

// Order matters: ToName reads the entry whose position equals the value, so PlayerAttack = 4 must
// be the fifth entry. A state added at the end takes 8 and leaves the rest alone, while one
// inserted in the middle forces new numbers on those after it.
#define RINGSIDE_GAME_STATES(X)                                                                              \
    X(Calm, 0)                                                                                               \
    X(Countdown, 1)                                                                                          \
    X(Aiming, 2)                                                                                             \
    X(AimingFinishedDelay, 3)                                                                                \
    X(PlayerAttack, 4)                                                                                       \
    X(EnemyAttack, 5)                                                                                        \
    X(Victory, 6)                                                                                            \
    X(Defeat, 7)
// Calm is zero, so a value-initialised GameState is Calm, the state GameController also starts in.
// The fixed std::int32_t base makes a cast from any 32-bit integer well defined, yet the result
// may be no member; ToName answers that with an empty view.
enum class GameState : std::int32_t { RINGSIDE_GAME_STATES(RINGSIDE_ENUM_MEMBER) };

// A larger value is a better grade; None lies outside the scale.
#define RINGSIDE_MINI_GAME_RESULTS(X)                                                                        \
    X(Normal, 0)                                                                                             \
    X(Good, 1)                                                                                               \
    X(Perfect, 2)                                                                                            \
    X(None, 3)
// None has the highest number, so a bare comparison ranks it above Perfect: None >= Good is 3 >=
// 1, which is true. Code that compares grades has to rule None out first. Value-initialisation
// gives Normal, so None must be assigned explicitly.
enum class MiniGameResults : std::int32_t { RINGSIDE_MINI_GAME_RESULTS(RINGSIDE_ENUM_MEMBER) };

// Numbers rise from SuperEasy to Impossible, so levels can be compared or stepped by value.
// Stepping needs a bound check: one past Impossible is 6, which the type can hold but which names
// no member.
#define RINGSIDE_DIFFICULTY_LEVELS(X)                                                                        \
    X(SuperEasy, 0)                                                                                          \
    X(Easy, 1)                                                                                               \
    X(Normal, 2)                                                                                             \
    X(Hard, 3)                                                                                               \
    X(VeryHard, 4)                                                                                           \
    X(Impossible, 5)
// Normal is 2 here but 0 in MiniGameResults; the scoped types keep the two apart, and a raw
// integer loses that distinction. Value-initialisation gives SuperEasy, so a default of Normal has
// to be written out, as GameController does.
enum class DifficultyLevels : std::int32_t { RINGSIDE_DIFFICULTY_LEVELS(RINGSIDE_ENUM_MEMBER) };

// The compile-time numbering check does not cover this list. Printing a direction by name would
// first need an array and a ToName overload in GameEnums.cpp.
#define RINGSIDE_ATTACK_DIRECTIONS(X)                                                                        \
    X(LeftToRight, 0)                                                                                        \
    X(RightToLeft, 1)
// GameController stores the last direction as this type, while callbacks such as EnemyAttacked
// take a plain int. A scoped enum does not convert implicitly, so crossing over needs a
// static_cast, which does not check that the number is 0 or 1.
enum class AttackDirections : std::int32_t { RINGSIDE_ATTACK_DIRECTIONS(RINGSIDE_ENUM_MEMBER) };

#define RINGSIDE_FINISH_ATTACK_TARGETS(X)                                                                    \
    X(Head, 0)                                                                                               \
    X(Head_Horizontal, 1)
enum class FinishAttackTargets : std::int32_t { RINGSIDE_FINISH_ATTACK_TARGETS(RINGSIDE_ENUM_MEMBER) };

// Written to a fighter animator's "State" before "ChangeState" fires. 1, 4 and 5 belong to no member.
#define RINGSIDE_FIGHTER_ANIM_STATES(X)                                                                      \
    X(Idle, 0)                                                                                               \
    X(GetDamage, 2)                                                                                          \
    X(Death, 3)                                                                                              \
    X(Dodge, 6)                                                                                              \
    X(InstantIdle, 7)                                                                                        \
    X(FinishingMove, 8)                                                                                      \
    X(Stunned, 9)                                                                                            \
    X(Victory, 10)
// List position and value part after Idle: GetDamage is the second entry but has value 2, and
// Victory is the eighth with value 10. Indexing the table by value would give Death for 2, so
// FighterAnimStateFromValue scans for the value instead. Raw numbers should enter through it,
// since a plain cast would accept 1, 4 or 5.
enum class FighterAnimStates : std::int32_t { RINGSIDE_FIGHTER_ANIM_STATES(RINGSIDE_ENUM_MEMBER) };

// Renaming a scene also changes the text SceneNameFromName accepts, so data that still holds the
// old spelling gets nullopt.
#define RINGSIDE_SCENE_NAMES(X)                                                                              \
    X(Game, 0)                                                                                               \
    X(FirstScene, 1)                                                                                         \
    X(Menu, 2)
enum class SceneNames : std::int32_t { RINGSIDE_SCENE_NAMES(RINGSIDE_ENUM_MEMBER) };

// The member name is the storage key.
#define RINGSIDE_SAVE_ENUMS(X)                                                                               \
    X(FirstEnter, 0)                                                                                         \
    X(MusicOn, 1)                                                                                            \
    X(SoundsOn, 2)                                                                                           \
    X(HealthLevel, 3)                                                                                        \
    X(PowerLevel, 4)                                                                                         \
    X(Coins, 5)                                                                                              \
    X(TimeInGame, 6)                                                                                         \
    X(UserName, 7)                                                                                           \
    X(CompanyLevel, 8)                                                                                       \
    X(DamageRecord, 9)                                                                                       \
    X(VibrationOn, 10)
// Renaming Coins would make ToKey return a different key, and a value stored under "Coins" would
// no longer be found. The number does not affect the key but must still match the list position: a
// new entry goes after VibrationOn as 11, and dropping HealthLevel without renumbering would leave
// PowerLevel = 4 at index 3 and stop the build.
enum class SaveEnums : std::int32_t { RINGSIDE_SAVE_ENUMS(RINGSIDE_ENUM_MEMBER) };

// The member name is the sound's name in the audio layer.
#define RINGSIDE_SOUND_NAMES(X)                                                                              \
    X(FistHit, 0)                                                                                            \
    X(MaleAttack, 1)                                                                                         \
    X(MaleGetDamage, 2)                                                                                      \
    X(MaleDodge, 3)                                                                                          \
    X(MaleDeath, 4)                                                                                          \
    X(FallSound, 5)                                                                                          \
    X(Swoosh, 6)                                                                                             \
    X(Upgrade, 7)                                                                                            \
    X(Click, 8)                                                                                              \
    X(WinCheers, 9)                                                                                          \
    X(LooseCheers, 10)                                                                                       \
    X(HahaCheers, 11)                                                                                        \
    X(OpenChest, 12)                                                                                         \
    X(DropChest, 13)                                                                                         \
    X(Fanfar, 14)
// ToSoundName hands over exactly these letters, LooseCheers and Fanfar included, so a spelling
// changed here needs the same change in the sound's name.
enum class SoundNames : std::int32_t { RINGSIDE_SOUND_NAMES(RINGSIDE_ENUM_MEMBER) };

#define RINGSIDE_AD_VARIANTS(X)                                                                              \
    X(JustSkipped, 0)                                                                                        \
    X(RewardedCoins, 1)                                                                                      \
    X(RewardedBonus, 2)                                                                                      \
    X(RewardedPlusPunch, 3)                                                                                  \
    X(RewardedArmor, 4)                                                                                      \
    X(RewardedDoubleDamage, 5)                                                                               \
    X(UpgradeHP, 6)                                                                                          \
    X(UpgradePower, 7)
// JustSkipped is 0, so a value-initialised variant cannot be told from a deliberate JustSkipped.
enum class AdVariants : std::int32_t { RINGSIDE_AD_VARIANTS(RINGSIDE_ENUM_MEMBER) };

// The member name is the term handed to the localisation layer.
#define RINGSIDE_LOCALIZATION_KEYS(X)                                                                        \
    X(Level, 0)                                                                                              \
    X(Perfect_phrase, 1)                                                                                     \
    X(Good_phrase, 2)                                                                                        \
    X(Normal_phrase, 3)                                                                                      \
    X(Dodge_phrase, 4)                                                                                       \
    X(Victory_phrase, 5)                                                                                     \
    X(Defeat_phrase, 6)                                                                                      \
    X(KOVictory_phrase, 7)                                                                                   \
    X(LevelUp_phrase, 8)                                                                                     \
    X(Round_phrase, 9)                                                                                       \
    X(Health_upgrade, 10)                                                                                    \
    X(Power_upgrade, 11)                                                                                     \
    X(Health_upgrade_desc, 12)                                                                               \
    X(Power_upgrade_desc, 13)                                                                                \
    X(WatchAD_desc, 14)                                                                                      \
    X(YouWin_window, 15)                                                                                     \
    X(Reward_window, 16)                                                                                     \
    X(Getx5, 17)                                                                                             \
    X(YouLoose_window, 18)                                                                                   \
    X(NoThx, 19)                                                                                             \
    X(PlusOnePunch, 20)                                                                                      \
    X(SwipeToDodge, 21)                                                                                      \
    X(PowerTest, 22)                                                                                         \
    X(TopRecord, 23)                                                                                         \
    X(Bonus, 24)                                                                                             \
    X(ExtraPunch, 25)                                                                                        \
    X(Take, 26)                                                                                              \
    X(WaitTillAdReady, 27)
// Underscores and letter case are part of the term: Round_phrase gives "Round_phrase", not "Round
// phrase". Entries run 0 to 27, so a new term goes at the end as 28; one placed mid-list without
// renumbering fails the static_assert in GameEnums.cpp.
enum class LocalizationKeys : std::int32_t { RINGSIDE_LOCALIZATION_KEYS(RINGSIDE_ENUM_MEMBER) };

// Member names as text: the storage key, the sound name and the localisation term.
std::string_view ToKey(SaveEnums key);
// A number outside the list is no error: 15, one past Fanfar, returns an empty view. Callers that
// cast integers have to test for that before using the text.
std::string_view ToSoundName(SoundNames sound);
std::string_view ToTerm(LocalizationKeys term);

// Names of the other enumerations, for logs and data files.
std::string_view ToName(GameState state);
std::string_view ToName(MiniGameResults result);
// The argument's type picks the overload. MiniGameResults::Normal and DifficultyLevels::Normal
// both return "Normal", so a log line should also say which enumeration it prints.
std::string_view ToName(DifficultyLevels level);
std::string_view ToName(AdVariants variant);
// Round-trips with SceneNameFromName: Menu becomes "Menu" and reads back as Menu, while the empty
// view of an out-of-range value reads back as nullopt.
std::string_view ToName(SceneNames scene);

// Reverse lookups for data files; nullopt for a name that is no member.
std::optional<DifficultyLevels> DifficultyLevelFromName(std::string_view name);
std::optional<SceneNames> SceneNameFromName(std::string_view name);

// The animator state a raw value stands for, or nullopt for 1, 4, 5 and anything outside the set.
std::optional<FighterAnimStates> FighterAnimStateFromValue(std::int32_t value);

} // namespace ringside
