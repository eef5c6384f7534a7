#include "platform/services/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace ringside {
namespace {

// "in use by process N", the number read from the lock file when it holds one.
std::string InUse(const std::string& folder, const std::string& path) {
    char text[32] = {};
    ssize_t got = 0;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        got = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
    }
    std::string_view holder(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    holder = holder.substr(0, holder.find_first_not_of("0123456789"));
    return holder.empty() ? fmt::format("data folder {} is in use by another process", folder)
                          : fmt::format("data folder {} is in use by process {}", folder, holder);
}

} // namespace

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    for (int* fd : {&fd_, &folderFd_}) {
        if (*fd >= 0) {
            ::close(*fd); // closing the only descriptor releases its lock
        }
        *fd = -1;
    }
}

std::string DataFolderLock::Acquire(const std::string& folder) {
    Release();
    const std::string path = (std::filesystem::path(folder) / FileName).string();
    // The folder itself is locked: a lock file can be deleted or replaced while the game runs, the
    // folder it lies in cannot be swapped under an open descriptor. A file system that cannot lock a
    // folder (NFS emulates flock with write locks) keeps the lock file's lock alone.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return fmt::format("cannot open data folder {} to lock it: {}", folder, std::strerror(errno));
    }
    if (::flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(folderFd);
        if (error == EWOULDBLOCK) {
            return InUse(folder, path);
        }
    } else {
        folderFd_ = folderFd;
    }
    // The lock file is locked too, so a game that locks only the file still excludes this one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        Release();
        return fmt::format("cannot open the lock file {} of data folder {}: {}", path, folder,
                           std::strerror(error));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        Release();
        return error == EWOULDBLOCK
                   ? InUse(folder, path)
                   : fmt::format("cannot lock data folder {}: {}", folder, std::strerror(error));
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the number; only the second game's message is less precise.
    }
    fd_ = fd;
    return {};
}

} // namespace ringside
