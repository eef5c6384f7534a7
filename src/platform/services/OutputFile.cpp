/*
 * Writes a file under a temporary name and puts it in the target's place only when it is finished.
 * Check and CheckFolder refuse unsuitable paths before a run starts. After that, the calls go
 * Create, any number of Append calls, then Commit; WriteWhole runs the three in one go. An open
 * fd_ marks a temporary that still belongs to the object, and goodBytes_ and writeError_ carry the
 * outcome of the appends into Commit.
 */
#include "platform/services/OutputFile.h"

#include "platform/services/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ringside {
namespace {

namespace fs = std::filesystem;

// Supplies the noun for refusal messages; a type without its own test gets the general wording at
// the end.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// The data folder among `dataFolders` that holds `folder` (itself or an ancestor), else empty.
std::string DataFolderHolding(const std::string& folder, const std::vector<std::string>& dataFolders) {
    std::error_code ec;
    // Canonical paths resolve links and "..", so another spelling of a data folder still matches.
    // The weak form also accepts a path whose last parts do not exist yet.
    const fs::path at = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) {
        return {};
    }
    for (const std::string& data : dataFolders) {
        std::error_code dataError;
        const fs::path canonical = fs::weakly_canonical(fs::absolute(data, dataError), dataError);
        if (data.empty() || dataError) {
            continue;
        }
        // Climbs one folder at a time: /d/save/shots is compared first, then /d/save, which
        // matches a data folder /d/save. Whole paths are compared, so /d/save2 does not match.
        for (fs::path p = at;; p = p.parent_path()) {
            if (p == canonical) {
                return data;
            }
            // The root is its own parent, which ends the climb.
            if (p == p.parent_path()) {
                break;
            }
        }
    }
    return {};
}

// The target of path (links followed), or what stops a write there: "PATH: why".
std::string Resolve(const std::string& path, std::string& target) {
    if (path.empty()) {
        return "the file name is empty";
    }
    if (std::string error = DurableFile::ResolveWriteTarget(path, target); !error.empty()) {
        return error;
    }
    const std::string shown = target == path ? path : fmt::format("{} (a link to {})", path, target);
    const std::string folder = DurableFile::FolderOf(target);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return fmt::format("{}: the folder {} does not exist", shown, folder);
    }
    // A target that does not exist passes, since lstat fails and a new file may be created there.
    if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return fmt::format("{}: it is {}, not a regular file; name a new file or a regular one", shown,
                           KindOf(info.st_mode));
    }
    return {};
}

} // namespace

// Commit sets fd_ to -1, so only a file that was started and not committed is removed here.
OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

std::string OutputFile::Check(std::string_view flag, const std::string& path,
                              const std::vector<std::string>& dataFolders) {
    std::string target;
    if (std::string error = Resolve(path, target); !error.empty()) {
        return fmt::format("{} {}", flag, error);
    }
    // The folder of the resolved target is tested, so a link lying elsewhere that leads into a
    // data folder is refused too.
    if (const std::string data = DataFolderHolding(DurableFile::FolderOf(target), dataFolders);
        !data.empty()) {
        const std::string shown = target == path ? path : fmt::format("{} (a link to {})", path, target);
        return fmt::format("{} {}: it lies in the data folder {}, whose files the game keeps; name a file "
                           "elsewhere",
                           flag, shown, data);
    }
    // The folder must take a new file now, not after the run.
    OutputFile probe;
    // The probe creates a real temporary, and its destructor removes it when Check returns. The
    // target itself is not touched.
    if (std::string error = probe.Create(path); !error.empty()) {
        return fmt::format("{} {}: {}", flag, path, error);
    }
    return {};
}

std::string OutputFile::CheckFolder(std::string_view flag, const std::string& path,
                                    const std::vector<std::string>& dataFolders) {
    if (path.empty()) {
        return fmt::format("{}: the folder name is empty", flag);
    }
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // A missing path passes this test; only something that exists and is not a folder is refused.
    if (!ec && fs::exists(status) && !fs::is_directory(status)) {
        return fmt::format("{} {}: it exists and is not a folder", flag, path);
    }
    if (const std::string data = DataFolderHolding(path, dataFolders); !data.empty()) {
        return fmt::format("{} {}: it lies in the data folder {}, whose files the game keeps; name a folder "
                           "elsewhere",
                           flag, path, data);
    }
    return {};
}

std::string OutputFile::Create(const std::string& path) {
    // Resolved again even after Check, because the path may have changed since then.
    if (std::string error = Resolve(path, target_); !error.empty()) {
        return error;
    }
    temp_ = DurableFile::TempPath(target_);
    // O_EXCL: a file that already has the temporary's name is not the game's to replace.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return fmt::format("cannot create {}: {}", temp_, std::strerror(errno));
    }
    goodBytes_ = 0;
    writeError_.clear();
    return {};
}

bool OutputFile::Append(std::string_view bytes) {
    // After a failure the descriptor's offset may lie past the cut end, so a further write would
    // leave a gap; refusing it keeps the contents contiguous.
    if (fd_ < 0 || Failed()) {
        return false;
    }
    const std::size_t size = bytes.size();
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the loop drops what was taken and goes on with
        // the rest. An interrupted call is repeated.
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // The error text is taken before ftruncate, which may change errno. Example: with 100
            // good bytes, an append of 50 that fails after 30 is cut back to 100.
            writeError_ = written < 0 ? std::strerror(errno) : "the disk took no more bytes";
            // A piece written of a failed append is cut off: the file ends with whole appends.
            if (::ftruncate(fd_, static_cast<off_t>(goodBytes_)) != 0) {
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Counted only once the whole append is written, so goodBytes_ is always a boundary between
    // appends.
    goodBytes_ += size;
    return true;
}

// Each step runs only while error is empty, so the first failure is the one reported. An earlier
// failed append does not stop the rename: the shortened file is put in place and the write error
// is returned at the end.
std::string OutputFile::Commit() {
    if (fd_ < 0) {
        return fmt::format("{} was not started", target_);
    }
    std::string error;
    // Flushed before the rename, so that the target's name does not come to stand for contents
    // that a crash could still lose.
    if (::fsync(fd_) != 0) {
        error = fmt::format("cannot flush {}: {}", temp_, std::strerror(errno));
    }
    ::close(fd_);
    // From here the destructor no longer removes the temporary, so the error path below has to do
    // it.
    fd_ = -1;
    // Checked again at the end: what took the target's name meanwhile must still be a regular file.
    struct stat info {};
    if (error.empty() && ::lstat(target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = fmt::format("{} became {} during the run; left it alone", target_, KindOf(info.st_mode));
    }
    if (error.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        error = fmt::format("cannot rename {} to {}: {}", temp_, target_, std::strerror(errno));
    }
    if (!error.empty()) {
        ::unlink(temp_.c_str());
        return error;
    }
    // The rename has already happened, so a failure here is reported with the new file in place.
    if (std::string synced = DurableFile::SyncFolderOf(target_); !synced.empty()) {
        return synced;
    }
    return Failed() ? fmt::format("cannot write {}: {}", target_, writeError_) : std::string();
}

std::string OutputFile::WriteWhole(const std::string& path, std::string_view bytes) {
    OutputFile file;
    if (std::string error = file.Create(path); !error.empty()) {
        return error;
    }
    // Returning without Commit leaves an existing target as it was, unlike a series of appends,
    // where Commit keeps the part written before the failure.
    if (!file.Append(bytes)) {
        return fmt::format("cannot write {}: {}", file.target_, file.writeError_); // the temporary goes
    }
    return file.Commit();
}

} // namespace ringside
