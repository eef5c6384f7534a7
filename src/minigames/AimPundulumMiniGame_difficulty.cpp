#include "minigames/AimPundulumMiniGame_difficulty.h"

#include "platform/engine/AssetFile.h"

#include <fmt/format.h>

namespace ringside {

std::string LoadAimPundulumMiniGameDifficulties(const std::string& path,
                                                std::vector<AimPundulumMiniGame_difficulty>& out) {
    AssetFile f = AssetFile::Load(path);
    if (!f.Ok()) {
        return f.Error();
    }
    std::vector<AimPundulumMiniGame_difficulty> records;
    const std::size_t count = f.Count("records");
    for (std::size_t i = 0; i < count && f.Ok(); ++i) {
        const std::string key = fmt::format("records.{}", i);
        AimPundulumMiniGame_difficulty record;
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
        const std::string ease = f.Text(key + ".easeOption");
        if (!f.Ok()) {
            break;
        }
        if (auto parsed = EaseFromName(ease)) {
            record.EaseOption = *parsed;
        } else {
            f.Fail(key + ".easeOption", "an easing curve name such as InOutSine, found \"" + ease + "\"");
            break;
        }
        record.StickMaxSpeed = f.Vec2(key + ".stickMaxSpeed");
        record.PerfectZoneMaxFill = f.Vec2(key + ".perfectZoneMaxFill");
        record.GoodZoneMaxFill = f.Vec2(key + ".goodZoneMaxFill");
        if (!f.Ok()) {
            break;
        }
        auto isRange = [](Vector2 v, float low, float high) {
            return v.x >= low && v.x <= v.y && v.y <= high;
        };
        if (!isRange(record.StickMaxSpeed, 0.05f, 60.0f)) {
            f.Fail(key + ".stickMaxSpeed", "[min, max] seconds with 0.05 <= min <= max <= 60");
        } else if (!isRange(record.PerfectZoneMaxFill, 0.0f, 0.25f)) {
            f.Fail(key + ".perfectZoneMaxFill", "[min, max] fill with 0 <= min <= max <= 0.25");
        } else if (!isRange(record.GoodZoneMaxFill, 0.0f, 0.25f)) {
            f.Fail(key + ".goodZoneMaxFill", "[min, max] fill with 0 <= min <= max <= 0.25");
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
