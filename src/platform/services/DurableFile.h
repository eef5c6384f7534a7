#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace ringside {

// Whole-file operations for small data files that must survive a crash at any moment.
// Every function reports failure as an error text naming the path (empty text: success).
class DurableFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // Reads the whole file; Missing when it does not exist (error stays empty then). Anything but
    // a regular file (a FIFO, a device, a folder) and a file over maxBytes fail without being read,
    // so a misplaced /dev/zero or a named pipe can neither exhaust memory nor block the game.
    static ReadStatus Read(const std::string& path, std::string& contents, std::string& error,
                           std::size_t maxBytes = DefaultMaxBytes);

    // Atomic, durable replacement: writes a temporary file beside path, flushes it, renames it over
    // path and flushes the folder. A crash leaves the old or the new file, never a torn one.
    // With keptDescriptor, the new file stays open for reading and writing and its descriptor is
    // handed over. `bytes` is binary data, not necessarily text.
    static std::string Replace(const std::string& path, std::string_view bytes, mode_t mode,
                               int* keptDescriptor = nullptr);

    // Writes bytes at offset of an open file and flushes its data (one fdatasync): a save in place.
    static std::string WriteInPlace(int fd, const std::string& path, std::uint64_t offset,
                                    std::string_view bytes);

    // Renames path to <path>.corrupt-<UTC stamp> (a numeric suffix if that exists) and flushes
    // the folder; movedTo receives the new path.
    static std::string MoveAside(const std::string& path, std::string& movedTo);

    // Proves that the folder of path takes a real write of `bytes` bytes (written and flushed to a
    // temporary file that is removed again), so a full disk is found at start-up.
    static std::string PrepareFolder(const std::string& path, std::size_t bytes = 0);

    // Removes the temporary files that writers of path left behind (a crash between writing and
    // renaming): path.tmp and path.tmp.<digits>, regular files only. In the data folder that name
    // is enough; elsewhere (beside a link's target) a file must also start with `signature`, and
    // with no signature nothing there is removed: a file of the player's may carry such a name.
    static void RemoveStaleTemporaries(const std::string& path, const std::string& dataFolder,
                                       std::string_view signature = {});

    // Where a write to path goes: the target of a symbolic link (followed to its end, resolved
    // once so later saves update the target and keep the link), else path itself. Fails for a link
    // whose target folder does not exist or a chain of links that does not end.
    static std::string ResolveWriteTarget(const std::string& path, std::string& target);

    static std::string SyncFolderOf(const std::string& path);
    // Called after every write that has become durable (a folder's flush, an in-place write's flush);
    // the browser build's data folder lives in memory until it is copied to the browser's own storage.
    static void SetDurableWriteObserver(void (*observer)());

    // A temporary name beside path, unique per writing process.
    static std::string TempPath(const std::string& path);

    // Like 20261222T221500Z.
    static std::string UtcStamp();

    // The folder a path names its file in ("." for a bare name), as std::filesystem's parent_path.
    static std::string FolderOf(const std::string& path);

    // Data flushes (fsync, fdatasync) made by this process so far; lets tests count them per save.
    static std::uint64_t Flushes();

    static constexpr std::size_t DefaultMaxBytes = 1u << 20;
};

} // namespace ringside
