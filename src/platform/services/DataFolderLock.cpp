/*
 * Claims a data folder by opening its lock file, taking a non-blocking exclusive flock and writing
 * the process id into it. The open descriptor is the lock: it is stored only once the flock
 * succeeds, and closing it gives the folder up.
 */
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

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor releases the lock
    }
    fd_ = -1;
}

std::string DataFolderLock::Acquire(const std::string& folder) {
    // flock also conflicts between two separate opens in one process, so a lock already held here
    // must go first.
    Release();
    const std::string path = (std::filesystem::path(folder) / FileName).string();
    // No O_TRUNC: the file may hold another process's id, which is read below if the lock is
    // refused.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fmt::format("cannot open the lock file {} of data folder {}: {}", path, folder,
                           std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because pread and close may overwrite errno.
        const int error = errno;
        char text[32] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            return fmt::format("cannot lock data folder {}: {}", folder, std::strerror(error));
        }
        std::string_view holder(text, got > 0 ? static_cast<std::size_t>(got) : 0);
        // Keeps the leading digits only: "4711\n" becomes "4711".
        holder = holder.substr(0, holder.find_first_not_of("0123456789"));
        return holder.empty() ? fmt::format("data folder {} is in use by another process", folder)
                              : fmt::format("data folder {} is in use by process {}", folder, holder);
    }
    const std::string pid = fmt::format("{}\n", ::getpid());
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the number; only the second game's message is less precise.
    }
    fd_ = fd;
    return {};
}

} // namespace ringside
