#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ringside {

// What-if constants of the balance formulas, for the balance simulator only. The formulas keep their
// constants in their own operations; while a set of these is installed, each operation takes the
// constants this set gives in place of its own, and keeps its own for the rest. The game installs one
// only for a headless run given --balance.
class BalanceConstants {
public:
    enum class Key {
        DamagePerPowerLevel,
        DamageBase,
        DamageNormalShare,
        DamageGoodShare,
        DamagePerfectShare,
        HealthPerHealthLevel,
        HealthBase,
        EnemyHealthPerLevel,
        EnemyHealthBase,
        EnemyDamagePerLevel,
        EnemyDamageBase,
        EnemyDamageRandomLow,
        EnemyDamageRandomHigh,
        WinPerLevel,
        WinVideoPerLevel,
        LossPerLevel,
        LossVideoPerLevel,
        ChestPerLevel,
        ChestFactor,
        ChestVideoMultiplier,
        HealthCostPerLevel,
        PowerCostPerLevel,
        BonusEvery,
        DifficultyResetEvery,
        HardAfter,
        Count
    };

    // A key as the file spells it: its group and name ("enemy_damage", "per_level").
    struct Name {
        std::string_view Group, Field;
        bool Integer;
        double Min, Max; // what the file may give
    };
    static Name NameOf(Key key);

    // The set in use, or null: the game's own constants.
    static const BalanceConstants* Installed();
    // Null uninstalls. The set must outlive its installation.
    static void Install(const BalanceConstants* constants);

    // Reads a file of groups of constants ({"enemy_damage": {"per_level": 16}}); a constant the file
    // does not name keeps the game's value. Empty text, or the error naming the file, the key and what
    // was expected (an unknown group or constant, a value of the wrong kind or out of range).
    static std::string Load(const std::string& path, BalanceConstants& out);

    std::optional<double> Get(Key key) const { return values_[static_cast<std::size_t>(key)]; }
    void Set(Key key, double value) { values_[static_cast<std::size_t>(key)] = value; }

    // The operations' lookups: this set's value when installed and given, else the operation's own.
    static std::int32_t Int(Key key, std::int32_t own);
    static float Float(Key key, float own);

private:
    std::vector<std::optional<double>> values_ =
        std::vector<std::optional<double>>(static_cast<std::size_t>(Key::Count));
};

} // namespace ringside
