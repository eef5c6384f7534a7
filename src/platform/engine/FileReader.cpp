/*
 * Loads a regular file into a string under a byte cap, checking the opened descriptor rather than
 * the path so that the file checked is the one read. Each failure leaves contents empty and sets
 * error, while a missing file is reported through the status alone.
 */
#include "platform/engine/FileReader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ringside {

FileReader::Status FileReader::Read(const std::string& path, std::size_t maxBytes, std::string& contents,
                                    std::string& error) {
    contents.clear();
    // Non-blocking, so that opening a named pipe returns at once; the type check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Status::Missing;
        }
        error = fmt::format("cannot read {}: {}", path, std::strerror(errno));
        return Status::Failed;
    }
    // The callers' strerror text is built before close runs, so close cannot change the errno
    // being reported.
    const auto fail = [&](const std::string& reason) {
        error = fmt::format("cannot read {}: {}", path, reason);
        contents.clear();
        ::close(fd);
        return Status::Failed;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fail(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return fail("it is not a regular file");
    }
    const std::string tooLarge = fmt::format("it has more than {} bytes, more than a file of its kind holds", maxBytes);
    // Refuses an oversized file before reserving memory for it; exactly maxBytes is still
    // accepted.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return fail(tooLarge);
    }
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data arrived, so it is simply retried.
            if (errno == EINTR) {
                continue;
            }
            return fail(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
        // Checked after each block, so contents exceeds the cap by at most one buffer before the
        // read is abandoned.
        if (contents.size() > maxBytes) {
            return fail(tooLarge); // it grew while being read
        }
    }
    ::close(fd);
    return Status::Ok;
}

} // namespace ringside
