/*
 * Loads the swipe dodge's difficulty records by handing the shared record loader a function that
 * reads the fields particular to this game.
 */
#include "minigames/SwipeMiniGame_difficulty.h"

#include "minigames/DifficultyRecords.h"

namespace ringside {

namespace {

// The key is the record's own prefix; a dot and the field's name are appended to it.
void ReadSwipeFields(AssetFile& f, const std::string& key, SwipeMiniGame_difficulty& record) {
    record.MaxTimeOverride =
        f.NumberIn(key + ".maxTimeOverride", 0.05f, 60.0f, "a dodge window from 0.05 to 60 seconds");
    record.ShowArrow = f.Flag(key + ".showArrow");
    record.ShowDirection = f.Flag(key + ".showDirection");
}

} // namespace

std::string LoadSwipeMiniGameDifficulties(const std::string& path,
                                          std::vector<SwipeMiniGame_difficulty>& out) {
    return LoadDifficultyRecords(path, RepeatedLevels::Rejected, out, ReadSwipeFields);
}

} // namespace ringside
