#include "minigames/LeftToRightMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

bool IsRange(Vector2 v, float low, float high) {
    return v.x >= low && v.x <= v.y && v.y <= high;
}

void ReadLeftToRightFields(AssetFile& f, const std::string& key, LeftToRightMiniGame_difficulty& record) {
    const std::string ease = f.Text(key + ".easeOption");
    if (!f.Ok()) {
        return;
    }
    if (auto parsed = EaseFromName(ease)) {
        record.EaseOption = *parsed;
    } else {
        f.Fail(key + ".easeOption",
               "an easing curve name such as Linear or InOutSine, found \"" + ease + "\"");
        return;
    }
    record.StickMaxSpeed = f.Vec2(key + ".stickMaxSpeed");
    record.PerfectZoneMaxScale = f.Vec2(key + ".perfectZoneMaxScale");
    record.GoodZoneZoneMaxScale = f.Vec2(key + ".goodZoneZoneMaxScale");
    if (!f.Ok()) {
        return;
    }
    // Scale 7 already makes a zone as wide as the whole bar.
    if (!IsRange(record.StickMaxSpeed, 0.05f, 60.0f)) {
        f.Fail(key + ".stickMaxSpeed", "[min, max] seconds with 0.05 <= min <= max <= 60");
    } else if (!IsRange(record.PerfectZoneMaxScale, 0.0f, 8.0f)) {
        f.Fail(key + ".perfectZoneMaxScale", "[min, max] scale with 0 <= min <= max <= 8");
    } else if (!IsRange(record.GoodZoneZoneMaxScale, 0.0f, 8.0f)) {
        f.Fail(key + ".goodZoneZoneMaxScale", "[min, max] scale with 0 <= min <= max <= 8");
    }
}

} // namespace

std::string LoadLeftToRightMiniGameDifficulties(const std::string& path,
                                                std::vector<LeftToRightMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadLeftToRightFields);
}

} // namespace ringside
