#include "platform/services/DurableFile.h"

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

std::string ErrnoText() {
    return std::strerror(errno);
}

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
    return parent.empty() ? std::string(".") : parent.string();
}

DurableFile::ReadStatus DurableFile::Read(const std::string& path, std::string& contents,
                                          std::string& error) {
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadStatus::Missing;
        }
        error = fmt::format("cannot read {}: {}", path, ErrnoText());
        return ReadStatus::Failed;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = fmt::format("cannot read {}: {}", path, ErrnoText());
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

std::string DurableFile::SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return fmt::format("cannot open folder {} to flush it: {}", folder, ErrnoText());
    }
    const bool ok = ::fsync(fd) == 0;
    const std::string reason = ok ? std::string() : ErrnoText();
    ::close(fd);
    return ok ? std::string() : fmt::format("cannot flush folder {}: {}", folder, reason);
}

std::string DurableFile::Replace(const std::string& path, std::string_view bytes, mode_t mode,
                                 int* keptDescriptor) {
    const std::string temp = TempPath(path);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return fmt::format("cannot create {}: {}", temp, ErrnoText());
    }
    std::string error;
    if (!WriteAll(fd, bytes)) {
        error = fmt::format("cannot write {}: {}", temp, ErrnoText());
    } else if (::fsync(fd) != 0) {
        error = fmt::format("cannot flush {}: {}", temp, ErrnoText());
    } else if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", temp, path, ErrnoText());
    }
    if (!error.empty()) {
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    // Until the folder is flushed the rename may still be lost, so the write has not returned yet.
    error = SyncFolderOf(path);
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
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        return fmt::format("cannot move {} aside to {}: {}", path, target, ErrnoText());
    }
    movedTo = target;
    return SyncFolderOf(path);
}

std::string DurableFile::PrepareFolder(const std::string& path) {
    const std::string temp = TempPath(path);
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return fmt::format("data folder {} is not writable: cannot remove {}: {}", FolderOf(path), temp,
                           ErrnoText());
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fmt::format("data folder {} is not writable: {}", FolderOf(path), ErrnoText());
    }
    ::close(fd);
    ::unlink(temp.c_str());
    return {};
}

} // namespace ringside
