/*
 * Writes files so that a crash leaves either the old content or the new, and helps callers prepare
 * for and clean up after such writes. Replace fills a temporary beside the target, flushes it,
 * renames it over the target and then flushes the folder, while WriteInPlace changes bytes through
 * a descriptor that is already open. The writing functions return an empty text on success and a
 * message otherwise. Flushes are counted in one process-wide counter, and one optional observer
 * hears of each write or rename that reached the disk.
 */
#include "platform/services/DurableFile.h"

#include "platform/engine/FileReader.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ringside {
namespace {

void (*durableWriteObserver)() = nullptr;

void WriteBecameDurable() {
    if (durableWriteObserver != nullptr) {
        durableWriteObserver();
    }
}

std::string ErrnoText() {
    return std::strerror(errno);
}

std::atomic<std::uint64_t> flushes{0};

// Counts the attempt before its result is known, so failed flushes are in the total too.
int CountedFsync(int fd) {
    ++flushes;
    return ::fsync(fd);
}

// A write may take only part of the bytes, so the loop goes on with the rest, and a call
// interrupted by a signal is repeated. On false, errno still holds the reason for the caller's
// message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::string DurableFile::FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part, and an empty path cannot be opened, so it becomes the
    // current folder.
    return parent.empty() ? std::string(".") : parent.string();
}

DurableFile::ReadStatus DurableFile::Read(const std::string& path, std::string& contents, std::string& error,
                                          std::size_t maxBytes) {
    switch (FileReader::Read(path, maxBytes, contents, error)) {
    case FileReader::Status::Ok:
        return ReadStatus::Ok;
    case FileReader::Status::Missing:
        return ReadStatus::Missing;
    case FileReader::Status::Failed:
        break;
    }
    return ReadStatus::Failed;
}

void DurableFile::SetDurableWriteObserver(void (*observer)()) {
    durableWriteObserver = observer;
}

std::string DurableFile::SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return fmt::format("cannot open folder {} to flush it: {}", folder, ErrnoText());
    }
    const bool ok = CountedFsync(fd) == 0;
    // The reason is taken before close, which may overwrite errno.
    const std::string reason = ok ? std::string() : ErrnoText();
    ::close(fd);
    if (ok) {
        WriteBecameDurable();
    }
    return ok ? std::string() : fmt::format("cannot flush folder {}: {}", folder, reason);
}

std::string DurableFile::Replace(const std::string& path, std::string_view bytes, mode_t mode,
                                 int* keptDescriptor) {
    const std::string temp = TempPath(path);
    // The temporary is opened for reading as well because the caller may keep this descriptor.
    // Truncation drops whatever an earlier attempt left under the same name.
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return fmt::format("cannot create {}: {}", temp, ErrnoText());
    }
    std::string error;
    if (!WriteAll(fd, bytes)) {
        error = fmt::format("cannot write {}: {}", temp, ErrnoText());
    } else if (CountedFsync(fd) != 0) {
        // The flush has to come before the rename, or after a crash the path could name a file
        // whose bytes never reached the disk.
        error = fmt::format("cannot flush {}: {}", temp, ErrnoText());
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", temp, path, ErrnoText());
    }
    if (!error.empty()) {
        const int saved = errno; // the caller tells a full disk from a refused write by it
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return error;
    }
    // Until the folder is flushed the rename may still be lost, so the write has not returned yet.
    error = SyncFolderOf(path);
    // A rename keeps the inode, so this descriptor now refers to the file at path and can serve
    // WriteInPlace. When the folder flush fails it is closed and the caller's variable stays
    // untouched, although the new file is already in place.
    if (keptDescriptor != nullptr && error.empty()) {
        *keptDescriptor = fd;
    } else {
        ::close(fd);
    }
    return error;
}

std::string DurableFile::UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string DurableFile::MoveAside(const std::string& path, std::string& movedTo) {
    const std::string base = fmt::format("{}.corrupt-{}", path, UtcStamp());
    std::string target = base;
    struct stat info {};
    // Rename would silently replace an existing target, so a free name is searched first: the
    // base, then base-2, base-3 and so on. With lstat a dangling symbolic link counts as taken
    // too.
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return fmt::format("cannot move {} aside to {}: {}", path, target, ErrnoText());
    }
    // Set before the folder flush, so the caller knows the new name even if the returned text
    // reports a failed flush.
    movedTo = target;
    return SyncFolderOf(path);
}

std::string DurableFile::PrepareFolder(const std::string& path, std::size_t bytes) {
    const std::string temp = TempPath(path);
    ::unlink(temp.c_str()); // left by an earlier process that had this process's id
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fmt::format("data folder {} is not writable: cannot create {}: {}", FolderOf(path), temp,
                           ErrnoText());
    }
    // An empty file needs no space; a real write of the file's size does, so a full disk shows here.
    std::string error;
    if (bytes > 0 && (!WriteAll(fd, std::string(bytes, '\0')) || CountedFsync(fd) != 0)) {
        error = fmt::format("data folder {} cannot take a write of {} bytes: {}", FolderOf(path), bytes,
                            ErrnoText());
    }
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
}

// Both data and offset advance after a partial write: if 60 of 100 bytes at offset 4096 are taken,
// the next call writes 40 at 4156. The folder needs no flush since no name changes. Errno is
// restored on failure, as in Replace.
std::string DurableFile::WriteInPlace(int fd, const std::string& path, std::uint64_t offset,
                                      std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int saved = errno;
            std::string error = fmt::format("cannot write {}: {}", path, ErrnoText());
            errno = saved;
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    ++flushes;
    if (::fdatasync(fd) != 0) {
        const int saved = errno;
        std::string error = fmt::format("cannot flush {}: {}", path, ErrnoText());
        errno = saved;
        return error;
    }
    WriteBecameDurable();
    return {};
}

void DurableFile::RemoveStaleTemporaries(const std::string& path, const std::string& dataFolder,
                                         std::string_view signature) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    // If the comparison fails, the folder counts as foreign, and the stricter signature test below
    // applies.
    const bool inDataFolder = std::filesystem::equivalent(FolderOf(path), dataFolder, ec) && !ec;
    if (!inDataFolder && signature.empty()) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // Accepts the bare prefix or the prefix with a dot and digits, the form TempPath gives.
        // For a file named save, "save.tmp" and "save.tmp.123" match, but "save.tmp." and
        // "save.tmp.12a" do not.
        const bool ours = rest.empty() || (rest.size() > 1 && rest[0] == '.' &&
                                           rest.find_first_not_of("0123456789", 1) == std::string_view::npos);
        std::error_code typeError;
        if (!ours || !entry.is_regular_file(typeError) || entry.is_symlink(typeError)) {
            continue;
        }
        // Outside the data folder a matching name is not proof enough, so the file must also begin
        // with the signature. One that is shorter or cannot be opened is kept.
        if (!inDataFolder) {
            std::string start(signature.size(), '\0');
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            const ssize_t got = fd >= 0 ? ::pread(fd, start.data(), start.size(), 0) : -1;
            if (fd >= 0) {
                ::close(fd);
            }
            if (got != static_cast<ssize_t>(start.size()) || start != signature) {
                continue;
            }
        }
        std::filesystem::remove(entry.path(), typeError);
    }
}

// Renaming over a symbolic link would replace the link instead of the file it points to, so the
// chain is followed to its end first.
std::string DurableFile::ResolveWriteTarget(const std::string& path, std::string& target) {
    std::filesystem::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // A name that does not exist also ends the walk, since the file may yet be created. Its
        // folder is checked only if a link led there.
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            if (hops > 0 && ::access(FolderOf(at.string()).c_str(), F_OK) != 0) {
                return fmt::format("{} is a symbolic link to {}, whose folder does not exist", path,
                                   at.string());
            }
            target = at.string();
            return {};
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            return fmt::format("cannot follow the symbolic link {}: {}", at.string(), ec.message());
        }
        // A relative link counts from the folder of the link itself: /a/save pointing to ../b/save
        // becomes /a/../b/save.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return fmt::format("{} is a symbolic link that does not end (more than 40 links in a chain)", path);
}

// Staying in the target's folder keeps the rename within one file system, and the process id keeps
// two processes from writing to the same temporary.
std::string DurableFile::TempPath(const std::string& path) {
    return fmt::format("{}.tmp.{}", path, ::getpid());
}

std::uint64_t DurableFile::Flushes() {
    return flushes.load();
}

} // namespace ringside
