/*
 * Walks the records of a difficulty file and leaves the game-specific fields to a callback. The
 * AssetFile carries the error state: a failed read or check sets it, the loops stop on it, and its
 * text becomes the result. After the walk the levels seen are compared with the full list, so a
 * file that lacks one is rejected.
 */
#include "minigames/DifficultyRecords.h"

#include "platform/engine/TextFormat.h"

#include <algorithm>

namespace ringside {

std::string ReadDifficultyRecords(
    const std::string& path, RepeatedLevels repeats,
    const std::function<void(AssetFile& f, const std::string& key, DifficultyLevels level)>& readRecord) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    std::vector<DifficultyLevels> seen;
    const std::size_t count = f.Count("records");
    for (std::size_t i = 0; i < count && f.Ok(); ++i) {
        const std::string key = FormatText("records.{}", i);
        const std::string name = f.Text(key + ".difficulty");
        if (!f.Ok()) {
            // Without this the failed read's text would go on to be judged as a level name.
            break;
        }
        const auto level = DifficultyLevelFromName(name);
        if (!level) {
            f.Fail(key + ".difficulty",
                   "a difficulty level (SuperEasy, Easy, Normal, Hard, VeryHard, Impossible), found \"" +
                       name + "\"");
            break;
        }
        if (repeats == RepeatedLevels::Rejected &&
            std::find(seen.begin(), seen.end(), *level) != seen.end()) {
            // Only the first record of a level would ever be used; a second one is a slip.
            f.Fail(key + ".difficulty", "each level at most once, found " + name + " again");
        }
        // Noted even when repeats are allowed, as the completeness check below needs it.
        seen.push_back(*level);
        readRecord(f, key, *level);
    }
    // A level without its record would refuse every attempt asked at it and stall the fight.
    for (int i = 0; f.Ok() && i <= static_cast<int>(DifficultyLevels::Impossible); ++i) {
        const auto level = static_cast<DifficultyLevels>(i);
        if (std::find(seen.begin(), seen.end(), level) == seen.end()) {
            f.Fail("records", FormatText("a record for each level (SuperEasy, Easy, Normal, Hard, VeryHard, "
                                          "Impossible), {} has none",
                                          ToName(level)));
        }
    }
    return f.Ok() ? std::string() : f.Error();
}

// `out` is written only on success; on false the problem has already been reported on `f`.
bool ReadEaseOption(AssetFile& f, const std::string& key, const char* examples, Ease& out) {
    const std::string ease = f.Text(key + ".easeOption");
    if (!f.Ok()) {
        return false;
    }
    if (auto parsed = EaseFromName(ease)) {
        out = *parsed;
        return true;
    }
    f.Fail(key + ".easeOption", FormatText("an easing curve name such as {}, found \"{}\"", examples, ease));
    return false;
}

} // namespace ringside
