#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace ringside {

// Whole-file operations for small data files that must survive a crash at any moment.
// Every function reports failure as an error text naming the path (empty text: success).
class DurableFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // Reads the whole file; Missing when it does not exist (error stays empty then).
    static ReadStatus Read(const std::string& path, std::string& contents, std::string& error);

    // Atomic, durable replacement: writes TempPath(path), flushes it, renames it over path and
    // flushes the folder. A crash leaves the old or the new file, never a torn one.
    // With keptDescriptor, the new file stays open for reading and writing and its descriptor is
    // handed over. `bytes` is binary data, not necessarily text.
    static std::string Replace(const std::string& path, std::string_view bytes, mode_t mode,
                               int* keptDescriptor = nullptr);

    // Renames path to <path>.corrupt-<UTC stamp> (a numeric suffix if that exists) and flushes
    // the folder; movedTo receives the new path.
    static std::string MoveAside(const std::string& path, std::string& movedTo);

    // Removes a stale TempPath(path) left by a crash, then proves that the folder takes a new
    // file there.
    static std::string PrepareFolder(const std::string& path);

    static std::string SyncFolderOf(const std::string& path);

    static std::string TempPath(const std::string& path) { return path + ".tmp"; }

    // Like 20261222T221500Z.
    static std::string UtcStamp();

    static std::string FolderOf(const std::string& path);
};

} // namespace ringside
