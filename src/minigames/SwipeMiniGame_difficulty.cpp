/*
 * Feeds the swipe dodge's difficulty file through the shared record loader, which is handed a
 * reader for this game's own three fields and told to reject a level that appears twice.
 */
#include "minigames/SwipeMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

void ReadSwipeFields(AssetFile& f, const std::string& key, SwipeMiniGame_difficulty& record) {
    record.MaxTimeOverride = f.Number(key + ".maxTimeOverride");
    // The negated comparison also catches NaN, which a plain `<= 0` test would let through.
    if (f.Ok() && !(record.MaxTimeOverride > 0.0f)) {
        f.Fail(key + ".maxTimeOverride", "a dodge window above 0 seconds");
    }
    record.ShowArrow = f.Flag(key + ".showArrow");
    record.ShowDirection = f.Flag(key + ".showDirection");
}

} // namespace

std::string LoadSwipeMiniGameDifficulties(const std::string& path,
                                          std::vector<SwipeMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadSwipeFields);
}

} // namespace ringside
