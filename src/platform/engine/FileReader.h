#pragma once

#include <cstddef>
#include <string>

namespace ringside {

// Reads a whole file that the game does not control. Anything but a regular file (a FIFO, a device,
// a folder) and a file over a size cap fail without being read, so a misplaced /dev/zero or a named
// pipe can neither exhaust memory nor block the game.
class FileReader {
public:
    enum class Status { Ok, Missing, Failed };

    // Missing when the path does not exist (error stays empty then); Failed with a message naming
    // the path otherwise.
    static Status Read(const std::string& path, std::size_t maxBytes, std::string& contents, std::string& error);
};

} // namespace ringside
