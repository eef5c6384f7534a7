#include "minigames/AimPundulumMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadPundulumFields(AssetFile& f, const std::string& key, AimPundulumMiniGame_difficulty& record) {
    const std::string ease = f.Text(key + ".easeOption");
    if (!f.Ok()) {
        return;
    }
    if (auto parsed = EaseFromName(ease)) {
        record.EaseOption = *parsed;
    } else {
        f.Fail(key + ".easeOption", "an easing curve name such as InOutSine, found \"" + ease + "\"");
        return;
    }
    record.StickMaxSpeed = f.Vec2(key + ".stickMaxSpeed");
    record.PerfectZoneMaxFill = f.Vec2(key + ".perfectZoneMaxFill");
    record.GoodZoneMaxFill = f.Vec2(key + ".goodZoneMaxFill");
    if (!f.Ok()) {
        return;
    }
    auto isRange = [](Vector2 v, float low, float high) { return v.x >= low && v.x <= v.y && v.y <= high; };
    if (!isRange(record.StickMaxSpeed, 0.05f, 60.0f)) {
        f.Fail(key + ".stickMaxSpeed", "[min, max] seconds with 0.05 <= min <= max <= 60");
    } else if (!isRange(record.PerfectZoneMaxFill, 0.0f, 0.25f)) {
        f.Fail(key + ".perfectZoneMaxFill", "[min, max] fill with 0 <= min <= max <= 0.25");
    } else if (!isRange(record.GoodZoneMaxFill, 0.0f, 0.25f)) {
        f.Fail(key + ".goodZoneMaxFill", "[min, max] fill with 0 <= min <= max <= 0.25");
    }
}

} // namespace

// The pendulum's records are not checked for repeated levels (they never were).
std::string LoadAimPundulumMiniGameDifficulties(const std::string& path,
                                                std::vector<AimPundulumMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Allowed, out, ReadPundulumFields);
}

} // namespace ringside
