#pragma once

#include <string>

namespace ringside {

// A digest of every file under the assets folder (relative names and contents, in name order),
// so a recording is only replayed against the data files it was made with.
class AssetHash {
public:
    // 64 hexadecimal digits, or empty with `error` naming the file that could not be read.
    static std::string Of(const std::string& folder, std::string& error);
};

} // namespace ringside
