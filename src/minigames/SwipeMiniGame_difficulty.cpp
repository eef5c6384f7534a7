#include "minigames/SwipeMiniGame_difficulty.h"

#include "platform/engine/AssetFile.h"

#include <fmt/format.h>

namespace ringside {

std::string LoadSwipeMiniGameDifficulties(const std::string& path,
                                          std::vector<SwipeMiniGame_difficulty>& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    std::vector<SwipeMiniGame_difficulty> records;
    const std::size_t count = f.Count("records");
    for (std::size_t i = 0; i < count && f.Ok(); ++i) {
        const std::string key = fmt::format("records.{}", i);
        SwipeMiniGame_difficulty record;
        const std::string level = f.Text(key + ".difficulty");
        if (!f.Ok()) {
            break;
        }
        if (auto parsed = DifficultyLevelFromName(level)) {
            record.Difficulty = *parsed;
        } else {
            f.Fail(key + ".difficulty",
                   "a difficulty level (SuperEasy, Easy, Normal, Hard, VeryHard, Impossible), found \"" +
                       level + "\"");
            break;
        }
        for (const SwipeMiniGame_difficulty& earlier : records) {
            if (earlier.Difficulty == record.Difficulty) {
                // Only the first record of a level would ever be used; a second one is a slip.
                f.Fail(key + ".difficulty", "each level at most once, found " + level + " again");
            }
        }
        record.MaxTimeOverride = f.Number(key + ".maxTimeOverride");
        if (f.Ok() && !(record.MaxTimeOverride > 0.0f)) {
            f.Fail(key + ".maxTimeOverride", "a dodge window above 0 seconds");
        }
        record.ShowArrow = f.Flag(key + ".showArrow");
        record.ShowDirection = f.Flag(key + ".showDirection");
        records.push_back(record);
    }
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(records);
    return {};
}

} // namespace ringside
