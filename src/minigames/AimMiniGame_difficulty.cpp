/*
 * Supplies the aim game's own fields and checks to the shared record loader, which reads the level
 * names and replaces the caller's list only on success.
 */
#include "minigames/AimMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadAimFields(AssetFile& f, const std::string& key, AimMiniGame_difficulty& record) {
    record.LeftTopMax = f.Vec2(key + ".leftTopMax");
    record.RightBotMax = f.Vec2(key + ".rightBotMax");
    record.MaxStepLength =
        f.NumberIn(key + ".maxStepLength", 0.05f, 60.0f, "a pulse length from 0.05 to 60 seconds");
    record.PerfectBot = f.Number(key + ".perfectBot");
    record.GoodBot = f.Number(key + ".goodBot");
    // Checked only while no read has failed, so the earlier problem stays the one reported. Equal
    // bounds pass; goodBot 0.9 with perfectBot 0.8 fails.
    if (f.Ok() &&
        !(record.GoodBot >= 0.0f && record.GoodBot <= record.PerfectBot && record.PerfectBot <= 1.0f)) {
        f.Fail(key, "bounds with 0 <= goodBot <= perfectBot <= 1");
    }
}

} // namespace

std::string LoadAimMiniGameDifficulties(const std::string& path, std::vector<AimMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadAimFields);
}

} // namespace ringside
