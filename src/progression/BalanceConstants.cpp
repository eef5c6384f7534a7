/*
 * Lets a JSON file of constants stand in for the numbers written in the balance formulas. Load
 * checks the file against the table of names, kinds and ranges and fills a set, but installs
 * nothing. Install publishes a pointer to such a set, and from then on Int and Float consult it at
 * every lookup, returning the caller's own number for a key the set leaves empty.
 */
#include "progression/BalanceConstants.h"

#include "platform/engine/FileReader.h"
#include "platform/engine/JsonReader.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>

namespace ringside {
namespace {

// Bounds that keep every formula inside 32-bit integers up to level 4000 (Health and Power levels too):
// at most 10000 per level, and factors, shares and the chest's video multiplier at most 10.
constexpr double kMaxInteger = 10000.0;
constexpr double kMaxFloat = 10.0;
// The rows must stand in the order of the Key enum, because NameOf indexes them by key and Load
// turns a row's index back into a key. The assertion below compares only the number of rows, so
// two swapped rows would still compile and exchange their meanings.
constexpr BalanceConstants::Name kNames[] = {
    {"player_damage", "per_power_level", true, 0, kMaxInteger},
    {"player_damage", "base", true, 0, kMaxInteger},
    {"player_damage", "normal_share", false, 0, kMaxFloat},
    {"player_damage", "good_share", false, 0, kMaxFloat},
    {"player_damage", "perfect_share", false, 0, kMaxFloat},
    {"player_health", "per_health_level", true, 0, kMaxInteger},
    {"player_health", "base", true, 0, kMaxInteger},
    {"enemy_health", "per_level", true, 0, kMaxInteger},
    {"enemy_health", "base", true, 0, kMaxInteger},
    {"enemy_damage", "per_level", true, 0, kMaxInteger},
    {"enemy_damage", "base", true, 0, kMaxInteger},
    {"enemy_damage", "random_low", false, 0, kMaxFloat},
    {"enemy_damage", "random_high", false, 0, kMaxFloat},
    {"rewards", "win_per_level", true, 0, kMaxInteger},
    {"rewards", "win_video_per_level", true, 0, kMaxInteger},
    {"rewards", "loss_per_level", true, 0, kMaxInteger},
    {"rewards", "loss_video_per_level", true, 0, kMaxInteger},
    {"rewards", "chest_per_level", true, 0, kMaxInteger},
    {"rewards", "chest_factor", false, 0, kMaxFloat},
    {"rewards", "chest_video_multiplier", true, 0, 10},
    {"upgrade_cost", "health_per_level", true, 0, kMaxInteger},
    {"upgrade_cost", "power_per_level", true, 0, kMaxInteger},
    {"levels", "bonus_every", true, 1, 1000},
    {"levels", "difficulty_reset_every", true, 1, 1000},
    {"levels", "hard_after", true, 0, kMaxInteger},
};
static_assert(std::size(kNames) == static_cast<std::size_t>(BalanceConstants::Key::Count));

constexpr std::size_t kMaxFileBytes = 1 << 16;

// Borrowed from whoever called Install; nothing here copies or deletes the set.
const BalanceConstants* gInstalled = nullptr;

} // namespace

BalanceConstants::Name BalanceConstants::NameOf(Key key) {
    return kNames[static_cast<std::size_t>(key)];
}

const BalanceConstants* BalanceConstants::Installed() {
    return gInstalled;
}

void BalanceConstants::Install(const BalanceConstants* constants) {
    gInstalled = constants;
}

// Load accepts only JSON integers for integer keys, so the cast loses nothing from a loaded file.
// A fraction put in directly through Set would be truncated.
std::int32_t BalanceConstants::Int(Key key, std::int32_t own) {
    if (gInstalled) {
        if (const std::optional<double> v = gInstalled->Get(key)) {
            return static_cast<std::int32_t>(*v);
        }
    }
    return own;
}

float BalanceConstants::Float(Key key, float own) {
    if (gInstalled) {
        if (const std::optional<double> v = gInstalled->Get(key)) {
            return static_cast<float>(*v);
        }
    }
    return own;
}

// Stops at the first problem and writes to out only after the last check, so a failed load leaves
// the caller's set as it was. An empty JSON object is accepted and gives a set that replaces
// nothing.
std::string BalanceConstants::Load(const std::string& path, BalanceConstants& out) {
    std::string text, error;
    switch (FileReader::Read(path, kMaxFileBytes, text, error)) {
    case FileReader::Status::Missing:
        return fmt::format("{}: cannot be read: it does not exist", path);
    case FileReader::Status::Failed:
        return error;
    case FileReader::Status::Ok:
        break;
    }
    nlohmann::json root;
    if (const std::string reason = JsonReader::Parse(text, root); !reason.empty()) {
        return fmt::format("{}: not valid JSON ({})", path, reason);
    }
    auto fail = [&path](const std::string& key, const std::string& expected) {
        return fmt::format("{}: key \"{}\": expected {}", path, key, expected);
    };
    // The key in this message is empty because the complaint concerns the root of the document,
    // which has no name.
    if (!root.is_object()) {
        return fail("", "an object of groups of balance constants, found " + JsonReader::Excerpt(root));
    }
    BalanceConstants constants;
    for (const auto& [group, fields] : root.items()) {
        if (!fields.is_object()) {
            return fail(group, "an object of balance constants, found " + JsonReader::Excerpt(fields));
        }
        for (const auto& [field, value] : fields.items()) {
            const std::string key = group + "." + field;
            std::optional<Key> found;
            for (std::size_t i = 0; i < std::size(kNames); ++i) {
                if (kNames[i].Group == group && kNames[i].Field == field) {
                    found = static_cast<Key>(i);
                }
            }
            if (!found) {
                return fail(key,
                            "a balance constant of assets/balance/defaults.json; there is none of this name");
            }
            const Name name = NameOf(*found);
            const double low = name.Min, high = name.Max;
            // An integer key must be written without a decimal point: 16 passes, but 16.0 is
            // parsed as a floating-point number and refused. A number key takes either form.
            const bool kind = name.Integer ? value.is_number_integer() : value.is_number();
            const std::string expected =
                fmt::format("{} from {} to {}", name.Integer ? "an integer" : "a number", low, high);
            if (!kind) {
                return fail(key, expected + ", found " + JsonReader::Excerpt(value));
            }
            const double v = value.get<double>();
            // Both bounds are allowed. The negated form would also refuse a NaN, since its
            // comparisons are false.
            if (!(v >= low && v <= high)) {
                return fail(key, expected + ", found " + JsonReader::Excerpt(value));
            }
            constants.Set(*found, v);
        }
    }
    // The two ends of the random range are compared as the formula will use them, with its own 0.9
    // or 1.1 for an end the file omits. A file that sets only random_low to 1.2 is refused, as 1.2
    // is above 1.1. These fallbacks must stay equal to the ones in BalanceConfig::GetEnemyDamage.
    const double low = constants.Get(Key::EnemyDamageRandomLow).value_or(0.9);
    const double high = constants.Get(Key::EnemyDamageRandomHigh).value_or(1.1);
    if (low > high) {
        return fail("enemy_damage.random_low",
                    fmt::format("a number not above enemy_damage.random_high ({})", high));
    }
    out = std::move(constants);
    return {};
}

} // namespace ringside
