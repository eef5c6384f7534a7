/*
 * Reads the circle mini-game's tuning records through the shared loader and makes sure that the
 * three rings can only be drawn in increasing size. The first failed check ends the checks of a
 * record, so one problem is reported.
 */
#include "minigames/CircleMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadCircleFields(AssetFile& f, const std::string& key, CircleMiniGame_difficulty& record) {
    record.SpeedZone = f.Vec2(key + ".speedZone");
    record.BadMinVec = f.Vec2(key + ".badMinVec");
    record.GoodMinVec = f.Vec2(key + ".goodMinVec");
    record.PerfectMinVec = f.Vec2(key + ".perfectMinVec");
    if (!f.Ok()) {
        return;
    }
    // The ring order is tested last because it builds on min <= max: only then does comparing one
    // ring's max with the next one's min cover every possible draw. Inner [0.2, 0.3] with good
    // [0.4, 0.5] passes; a good min of 0.3 fails, since equal sizes would leave no band between
    // the rings.
    if (!IsRecordRange(record.SpeedZone, 0.05f, 60.0f)) {
        f.Fail(key + ".speedZone", "[min, max] seconds with 0.05 <= min <= max <= 60");
    } else if (!IsRecordRange(record.BadMinVec, 0.0f, 1.0f)) {
        f.Fail(key + ".badMinVec", "[min, max] size with 0 <= min <= max <= 1");
    } else if (!IsRecordRange(record.GoodMinVec, 0.0f, 1.0f)) {
        f.Fail(key + ".goodMinVec", "[min, max] size with 0 <= min <= max <= 1");
    } else if (!IsRecordRange(record.PerfectMinVec, 0.0f, 1.0f)) {
        f.Fail(key + ".perfectMinVec", "[min, max] size with 0 <= min <= max <= 1");
    } else if (!(record.BadMinVec.y < record.GoodMinVec.x && record.GoodMinVec.y < record.PerfectMinVec.x)) {
        // Overlapping ranges could draw a good ring inside the inner one and leave no Good or
        // Perfect band at all.
        f.Fail(
            key,
            "rings in increasing order: badMinVec max < goodMinVec min, goodMinVec max < perfectMinVec min");
    }
}

} // namespace

std::string LoadCircleMiniGameDifficulties(const std::string& path,
                                           std::vector<CircleMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadCircleFields);
}

} // namespace ringside
