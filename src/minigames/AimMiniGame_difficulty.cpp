#include "minigames/AimMiniGame_difficulty.h"

#include "platform/engine/AssetFile.h"

#include <fmt/format.h>

namespace ringside {

std::string LoadAimMiniGameDifficulties(const std::string& path, std::vector<AimMiniGame_difficulty>& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    std::vector<AimMiniGame_difficulty> records;
    const std::size_t count = f.Count("records");
    for (std::size_t i = 0; i < count && f.Ok(); ++i) {
        const std::string key = fmt::format("records.{}", i);
        AimMiniGame_difficulty record;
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
        for (const AimMiniGame_difficulty& earlier : records) {
            if (earlier.Difficulty == record.Difficulty) {
                // Only the first record of a level would ever be used; a second one is a slip.
                f.Fail(key + ".difficulty", "each level at most once, found " + level + " again");
            }
        }
        record.LeftTopMax = f.Vec2(key + ".leftTopMax");
        record.RightBotMax = f.Vec2(key + ".rightBotMax");
        record.MaxStepLength = f.Number(key + ".maxStepLength");
        if (f.Ok() && !(record.MaxStepLength > 0.0f)) {
            f.Fail(key + ".maxStepLength", "a pulse length above 0 seconds");
        }
        record.PerfectBot = f.Number(key + ".perfectBot");
        record.GoodBot = f.Number(key + ".goodBot");
        if (f.Ok() &&
            !(record.GoodBot >= 0.0f && record.GoodBot <= record.PerfectBot && record.PerfectBot <= 1.0f)) {
            f.Fail(key, "bounds with 0 <= goodBot <= perfectBot <= 1");
        }
        records.push_back(record);
    }
    if (!f.Ok()) {
        return f.Error();
    }
    out = std::move(records);
    return {};
}

} // namespace ringside
