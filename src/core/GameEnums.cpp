/*
 * Turns enumeration members into text and back through tables indexed by the member's numeric
 * value. The forward conversions share one bounds-checked lookup and the reverse ones share one
 * linear search, so each table must list its names in the order of the values in the header.
 * Fighter animation states have gaps in their values and no table here, so a raw number is checked
 * against a list of cases instead.
 */
#include "core/GameEnums.h"

#include <array>

namespace ringside {
namespace {

// The unsigned cast turns a negative value into a huge index, so the single upper-bound test
// rejects it as well. A value outside the table gives an empty view.
template <typename E, std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view();
}

// The position of the exact, case-sensitive match becomes the enum value: "Hard" sits at index 3
// of kDifficulties, so it yields DifficultyLevels::Hard.
template <typename E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// Reordering entries would attach stored values to the wrong key. The fixed size rejects a surplus
// entry, but a forgotten one compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 11> kSaveKeys = {
    "FirstEnter", "MusicOn",  "SoundsOn",     "HealthLevel",  "PowerLevel",  "Coins",
    "TimeInGame", "UserName", "CompanyLevel", "DamageRecord", "VibrationOn",
};

constexpr std::array<std::string_view, 15> kSoundNames = {
    "FistHit", "MaleAttack", "MaleGetDamage", "MaleDodge",  "MaleDeath", "FallSound", "Swoosh", "Upgrade",
    "Click",   "WinCheers",  "LooseCheers",   "HahaCheers", "OpenChest", "DropChest", "Fanfar",
};

constexpr std::array<std::string_view, 28> kTerms = {
    "Level",
    "Perfect_phrase",
    "Good_phrase",
    "Normal_phrase",
    "Dodge_phrase",
    "Victory_phrase",
    "Defeat_phrase",
    "KOVictory_phrase",
    "LevelUp_phrase",
    "Round_phrase",
    "Health_upgrade",
    "Power_upgrade",
    "Health_upgrade_desc",
    "Power_upgrade_desc",
    "WatchAD_desc",
    "YouWin_window",
    "Reward_window",
    "Getx5",
    "YouLoose_window",
    "NoThx",
    "PlusOnePunch",
    "SwipeToDodge",
    "PowerTest",
    "TopRecord",
    "Bonus",
    "ExtraPunch",
    "Take",
    "WaitTillAdReady",
};

constexpr std::array<std::string_view, 8> kGameStates = {
    "Calm", "Countdown", "Aiming", "AimingFinishedDelay", "PlayerAttack", "EnemyAttack", "Victory", "Defeat",
};

constexpr std::array<std::string_view, 4> kResults = {"Normal", "Good", "Perfect", "None"};

constexpr std::array<std::string_view, 6> kDifficulties = {"SuperEasy", "Easy",     "Normal",
                                                           "Hard",      "VeryHard", "Impossible"};

constexpr std::array<std::string_view, 8> kAdVariants = {
    "JustSkipped",   "RewardedCoins",        "RewardedBonus", "RewardedPlusPunch",
    "RewardedArmor", "RewardedDoubleDamage", "UpgradeHP",     "UpgradePower",
};

constexpr std::array<std::string_view, 3> kScenes = {"Game", "FirstScene", "Menu"};

} // namespace

std::string_view ToKey(SaveEnums key) {
    return NameAt(kSaveKeys, key);
}
std::string_view ToSoundName(SoundNames sound) {
    return NameAt(kSoundNames, sound);
}
std::string_view ToTerm(LocalizationKeys term) {
    return NameAt(kTerms, term);
}
std::string_view ToName(GameState state) {
    return NameAt(kGameStates, state);
}
std::string_view ToName(MiniGameResults result) {
    return NameAt(kResults, result);
}
std::string_view ToName(DifficultyLevels level) {
    return NameAt(kDifficulties, level);
}
std::string_view ToName(AdVariants variant) {
    return NameAt(kAdVariants, variant);
}
std::string_view ToName(SceneNames scene) {
    return NameAt(kScenes, scene);
}

std::optional<DifficultyLevels> DifficultyLevelFromName(std::string_view name) {
    return FromName<DifficultyLevels>(kDifficulties, name);
}

std::optional<SceneNames> SceneNameFromName(std::string_view name) {
    return FromName<SceneNames>(kScenes, name);
}

// The cases must mirror the declared members: 6 gives Dodge, 4 gives nullopt. A new member needs a
// case here before raw values can reach it.
std::optional<FighterAnimStates> FighterAnimStateFromValue(std::int32_t value) {
    switch (value) {
    case 0:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return static_cast<FighterAnimStates>(value);
    default:
        return std::nullopt;
    }
}

} // namespace ringside
