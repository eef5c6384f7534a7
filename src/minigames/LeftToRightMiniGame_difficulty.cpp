/*
 * Supplies the field reader for one left-to-right difficulty record and hands it to the shared
 * loader, which is told to reject repeated levels. The reader reports problems through the asset
 * file object instead of returning them.
 */
#include "minigames/LeftToRightMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadLeftToRightFields(AssetFile& f, const std::string& key, LeftToRightMiniGame_difficulty& record) {
    if (!ReadEaseOption(f, key, "Linear or InOutSine", record.EaseOption)) {
        return;
    }
    record.StickMaxSpeed = f.Vec2(key + ".stickMaxSpeed");
    record.PerfectZoneMaxScale = f.Vec2(key + ".perfectZoneMaxScale");
    record.GoodZoneZoneMaxScale = f.Vec2(key + ".goodZoneZoneMaxScale");
    // One check covers the three reads above, so the range checks below run only on values that
    // were really read.
    if (!f.Ok()) {
        return;
    }
    // Scale 7 already makes a zone as wide as the whole bar.
    if (!IsRecordRange(record.StickMaxSpeed, 0.05f, 60.0f)) {
        // The checks form a chain, so one record raises at most one range message, for the first
        // range that fails.
        f.Fail(key + ".stickMaxSpeed", "[min, max] seconds with 0.05 <= min <= max <= 60");
    } else if (!IsRecordRange(record.PerfectZoneMaxScale, 0.0f, 8.0f)) {
        f.Fail(key + ".perfectZoneMaxScale", "[min, max] scale with 0 <= min <= max <= 8");
    } else if (!IsRecordRange(record.GoodZoneZoneMaxScale, 0.0f, 8.0f)) {
        f.Fail(key + ".goodZoneZoneMaxScale", "[min, max] scale with 0 <= min <= max <= 8");
    }
}

} // namespace

std::string LoadLeftToRightMiniGameDifficulties(const std::string& path,
                                                std::vector<LeftToRightMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadLeftToRightFields);
}

} // namespace ringside
