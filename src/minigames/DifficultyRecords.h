#pragma once

#include "core/GameEnums.h"
#include "platform/engine/AssetFile.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ringside {

// Whether a difficulty file may hold more than one record of the same level.
enum class RepeatedLevels { Rejected, Allowed };

// The part every difficulty file shares: loads the file and, for each entry of "records", reads
// and checks its "difficulty" name (and, when rejected, its repetition), then calls readRecord
// with the entry's key ("records.<i>") and level; every level must have a record. Stops at the
// first problem; returns it as one line naming the file, the key and what was expected, or an
// empty text.
std::string ReadDifficultyRecords(
    const std::string& path, RepeatedLevels repeats,
    const std::function<void(AssetFile& f, const std::string& key, DifficultyLevels level)>& readRecord);

// A range vector [min, max] with low <= min <= max <= high.
inline bool IsRecordRange(Vector2 v, float low, float high) {
    return v.x >= low && v.x <= v.y && v.y <= high;
}

// Reads the easing curve named under key + ".easeOption" into `out`; a name that is no curve fails
// with "an easing curve name such as <examples>". Returns whether it was read.
bool ReadEaseOption(AssetFile& f, const std::string& key, const char* examples, Ease& out);

// Loads records of type Record (with a member Difficulty); readFields(f, key, record) reads the
// fields of one record after its level and reports its own problems through f.Fail. `out` is
// only replaced on success.
template <typename Record, typename ReadFields>
std::string LoadDifficultyRecords(const std::string& path, RepeatedLevels repeats, std::vector<Record>& out,
                                  ReadFields readFields) {
    std::vector<Record> records;
    std::string error = ReadDifficultyRecords(
        path, repeats, [&](AssetFile& f, const std::string& key, DifficultyLevels level) {
            Record record;
            record.Difficulty = level;
            readFields(f, key, record);
            records.push_back(record);
        });
    if (error.empty()) {
        out = std::move(records);
    }
    return error;
}

} // namespace ringside
