/*
 * Turns enumeration members into text and back. The header's X-macro lists are expanded a second
 * time here, into constexpr arrays of value and name, so a member added to a list gets its name
 * too. Lookups by value index straight into an array, which works only for lists numbered 0, 1, 2,
 * ... in order; a static_assert stops the build otherwise. Names come back as views of string
 * literals, so they stay valid for the whole run.
 */
#include "core/GameEnums.h"

#include <array>

namespace ringside {
namespace {

struct NamedValue {
    std::int32_t Value;
    std::string_view Name;
};

// The trailing comma separates the expanded entries, and std::array deduces its length from them.
#define RINGSIDE_ENUM_NAME(name, value) NamedValue{value, #name},

// Lists whose values run 0, 1, 2, ... are looked up by index.
template <std::size_t N> constexpr bool Dense(const std::array<NamedValue, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i].Value != static_cast<std::int32_t>(i)) {
            return false;
        }
    }
    return true;
}

// A negative value wraps to a huge index, so one comparison rejects both ends; such a value yields
// an empty view.
template <typename E, std::size_t N>
std::string_view NameAt(const std::array<NamedValue, N>& names, E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index].Name : std::string_view();
}

// Exact, case-sensitive scan: "Hard" gives value 3, "hard" gives nullopt.
template <typename E, std::size_t N>
std::optional<E> FromName(const std::array<NamedValue, N>& names, std::string_view name) {
    for (const NamedValue& entry : names) {
        if (entry.Name == name) {
            return static_cast<E>(entry.Value);
        }
    }
    return std::nullopt;
}

constexpr std::array kSaveKeys = {RINGSIDE_SAVE_ENUMS(RINGSIDE_ENUM_NAME)};
constexpr std::array kSoundNames = {RINGSIDE_SOUND_NAMES(RINGSIDE_ENUM_NAME)};
constexpr std::array kTerms = {RINGSIDE_LOCALIZATION_KEYS(RINGSIDE_ENUM_NAME)};
constexpr std::array kGameStates = {RINGSIDE_GAME_STATES(RINGSIDE_ENUM_NAME)};
constexpr std::array kResults = {RINGSIDE_MINI_GAME_RESULTS(RINGSIDE_ENUM_NAME)};
constexpr std::array kDifficulties = {RINGSIDE_DIFFICULTY_LEVELS(RINGSIDE_ENUM_NAME)};
constexpr std::array kAdVariants = {RINGSIDE_AD_VARIANTS(RINGSIDE_ENUM_NAME)};
constexpr std::array kScenes = {RINGSIDE_SCENE_NAMES(RINGSIDE_ENUM_NAME)};
// Absent from the assertion below because its values have gaps: index 2 holds Death, whose value
// is 3.
constexpr std::array kAnimStates = {RINGSIDE_FIGHTER_ANIM_STATES(RINGSIDE_ENUM_NAME)};

#undef RINGSIDE_ENUM_NAME

static_assert(Dense(kSaveKeys) && Dense(kSoundNames) && Dense(kTerms) && Dense(kGameStates) &&
                  Dense(kResults) && Dense(kDifficulties) && Dense(kAdVariants) && Dense(kScenes),
              "named enumerations are looked up by value as an index");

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

// Scans by value instead of indexing: 2 finds GetDamage at index 1, while 4 matches nothing.
std::optional<FighterAnimStates> FighterAnimStateFromValue(std::int32_t value) {
    for (const NamedValue& entry : kAnimStates) {
        if (entry.Value == value) {
            return static_cast<FighterAnimStates>(value);
        }
    }
    return std::nullopt;
}

} // namespace ringside
