#pragma once

#include <string>

namespace ringside {

// One running game per data folder: advisory locks (flock) on the data folder itself and on
// <data folder>/ringside.lock, held until the lock is destroyed or the process ends (a crash releases
// them too). Deleting or replacing the lock file does not free the folder. The file holds the
// holder's process id so a second game can say who has the folder.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Empty text on success, else "data folder DIR is in use by process N" or why it failed.
    std::string Acquire(const std::string& folder);
    void Release();
    bool Held() const { return fd_ >= 0; }

    static constexpr const char* FileName = "ringside.lock";

private:
    int fd_ = -1;       // the lock file
    int folderFd_ = -1; // the data folder; -1 where its file system cannot lock folders
};

} // namespace ringside
