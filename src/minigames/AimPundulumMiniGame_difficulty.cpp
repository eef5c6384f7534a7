/*
 * Reads the pendulum's tuning records through the shared loader and rejects ranges the mini-game
 * could not play. Range checks run only after every field of the record has been read.
 */
#include "minigames/AimPundulumMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadPundulumFields(AssetFile& f, const std::string& key, AimPundulumMiniGame_difficulty& record) {
    // ReadEaseOption has already reported the problem, so nothing is added here.
    if (!ReadEaseOption(f, key, "InOutSine", record.EaseOption)) {
        return;
    }
    record.StickMaxSpeed = f.Vec2(key + ".stickMaxSpeed");
    record.PerfectZoneMaxFill = f.Vec2(key + ".perfectZoneMaxFill");
    record.GoodZoneMaxFill = f.Vec2(key + ".goodZoneMaxFill");
    if (!f.Ok()) {
        return;
    }
    // The lower limit keeps a stroke from taking no time. The fill limit of 0.25 is where a zone
    // reaches the ends of the swing: 0.5 - 2 * 0.25 = 0.
    if (!IsRecordRange(record.StickMaxSpeed, 0.05f, 60.0f)) {
        f.Fail(key + ".stickMaxSpeed", "[min, max] seconds with 0.05 <= min <= max <= 60");
    } else if (!IsRecordRange(record.PerfectZoneMaxFill, 0.0f, 0.25f)) {
        f.Fail(key + ".perfectZoneMaxFill", "[min, max] fill with 0 <= min <= max <= 0.25");
    } else if (!IsRecordRange(record.GoodZoneMaxFill, 0.0f, 0.25f)) {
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
